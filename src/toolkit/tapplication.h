#ifndef BREVANTA_TOOLKIT_TAPPLICATION_H
#define BREVANTA_TOOLKIT_TAPPLICATION_H

#include "errorsink.h"

#include <QString>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QApplication;
class TForm;

// The application object: it runs the message loop, owns the forms, and shows every error
// that leaves an event handler in an error box, after which the program goes on: it is the
// error sink.
class TApplication : public ErrorSink {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Runs work the moment Qt is up, as the application object is made (at once when it
    // exists already): the start-up's warm-up begins there what must wait for QApplication.
    static void whenQtIsUp(std::function<void()> work);

    void initialize();
    // Waits until the fonts are ready to use; nothing may draw or measure text before. The
    // first paint of any window waits for them.
    void waitForFonts();
    void setMainFormOnTaskBar(bool onTaskBar) { m_mainFormOnTaskBar = onTaskBar; }
    bool mainFormOnTaskBar() const { return m_mainFormOnTaskBar; }

    // Makes a form into reference, then runs its OnCreate. The first form is the main one.
    template <class Form> void createForm(Form*& reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        adoptForm(std::move(form));
    }
    TForm* mainForm() const;

    // Shows the main form and runs the message loop until the last window closes. Releases
    // the forms and everything they own, then returns the exit code; on Wayland it ends the
    // process there, with Qt's connection to the compositor left open.
    int run();

    // The executable's file name without its path and without everything from its first full
    // stop, every letter but the first in lower case: "BREVANTA.bin" gives "Brevanta".
    QString title() const { return m_title; }

    // A modal box with an error icon and an OK button; the mouse capture is dropped first.
    void showException(const QString& message) override;

    static QString titleFromExecutable(const QString& executablePath);
    static QString errorBoxText(const QString& message);

private:
    void adoptForm(std::unique_ptr<TForm> form);
    [[noreturn]] void endWithoutClosingTheWaylandConnection();

    // Loads the system's font configuration beside Qt's start-up, on another core, which the
    // first text waits for otherwise. Made before m_qt, so that it starts first.
    std::jthread m_fontConfigLoader;
    std::unique_ptr<QApplication> m_qt;
    // Fills Qt's font database once Qt is up.
    std::jthread m_fontDatabaseLoader;
    std::vector<std::unique_ptr<TForm>> m_forms;
    QString m_title;
    bool m_mainFormOnTaskBar = false;
};

// The program's one application object, made first thing in main().
extern TApplication* Application;

#endif // BREVANTA_TOOLKIT_TAPPLICATION_H
