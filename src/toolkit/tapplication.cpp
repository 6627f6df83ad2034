#include "tapplication.h"

#include "errorbox.h"
#include "firstframe.h"
#include "mouserouter.h"
#include "platform/platform.h"
#include "tform.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <utility>

TApplication* Application = nullptr;

namespace {

// Work handed to whenQtIsUp() before the application object was made.
std::vector<std::function<void()>>& pendingOnceQtIsUp()
{
    static std::vector<std::function<void()>> work;
    return work;
}

// The last guard: an error thrown from anywhere in event delivery still reaches the box.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        bool handled = false;
        runHandler([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : m_fontConfigLoader(
        platform::onAnotherCore(std::jthread([] { platform::loadFontConfiguration(); })))
    , m_qt(std::make_unique<GuardedApplication>(argc, argv))
    , m_title(titleFromExecutable(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString()))
{
    Application = this;
    installErrorSink(this);
    for (auto& work : std::exchange(pendingOnceQtIsUp(), {}))
        work();
}

TApplication::~TApplication()
{
    waitForFonts();
    m_forms.clear();
    m_qt.reset();
    if (errorSink() == this)
        installErrorSink(nullptr);
    if (Application == this)
        Application = nullptr;
}

void TApplication::initialize()
{
    // Desktops match the window to the installed entry (which names the icon too).
    QGuiApplication::setDesktopFileName(QStringLiteral(BREVANTA_DESKTOP_ID));
    // Qt's font database reads the configuration loaded ahead (loading it is thread-safe).
    if (m_fontConfigLoader.joinable())
        m_fontConfigLoader.join();
    // Qt's font database is thread-safe too: it is filled, and the substitute Tahoma added to
    // it, while this thread makes and shows the main form.
    m_fontDatabaseLoader = std::jthread([] {
        for (const QString& file : platform::substituteFontFiles())
            QFontDatabase::addApplicationFont(file);
        QFontDatabase::families();
    });
    new FontsBeforeFirstPaint([this] { waitForFonts(); });
}

void TApplication::whenQtIsUp(std::function<void()> work)
{
    if (Application)
        work();
    else
        pendingOnceQtIsUp().push_back(std::move(work));
}

void TApplication::waitForFonts()
{
    if (m_fontDatabaseLoader.joinable())
        m_fontDatabaseLoader.join();
}

TForm* TApplication::mainForm() const
{
    return m_forms.empty() ? nullptr : m_forms.front().get();
}

void TApplication::adoptForm(std::unique_ptr<TForm> form)
{
    TForm* created = form.get();
    m_forms.push_back(std::move(form));
    created->doCreate();
}

int TApplication::run()
{
    if (TForm* form = mainForm()) {
        new AfterFirstFrame(form->widget());
        form->show();
    }
    QApplication::exec();
    platform::stopAskingKWinToKeepFixedFrames();
    m_forms.clear();
    // AddressSanitizer's leak check at exit needs Qt's whole teardown.
#if !defined(__SANITIZE_ADDRESS__)
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        endWithoutClosingTheWaylandConnection();
#endif
    return 0;
}

void TApplication::endWithoutClosingTheWaylandConnection()
{
    // Qt's Wayland plugin can hang as it closes its connection: it stops its main event
    // thread while that thread holds a read the GUI thread prepared for it, and the thread
    // for frame callbacks then waits in wl_display_read_events for that read forever, which
    // the GUI thread waits for in turn. Everything of the program's own is released by now;
    // the system closes the connection with the process.
    waitForFonts();
    std::fflush(nullptr);
    platform::endProcessNow(EXIT_SUCCESS);
}

QString TApplication::titleFromExecutable(const QString& executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString TApplication::errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void TApplication::showException(const QString& message)
{
    waitForFonts();
    MouseRouter::cancelCapture();
    TForm* form = mainForm();
    showErrorBox(form ? form->widget() : nullptr, title(), errorBoxText(message));
}
