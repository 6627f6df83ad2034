#ifndef BREVANTA_TOOLKIT_TFORM_H
#define BREVANTA_TOOLKIT_TFORM_H

#include "tfont.h"
#include "twincontrol.h"

#include <QString>

#include <memory>

class DrawnFrame;

// A top-level window with a fixed single frame: it cannot be resized or maximised, and it
// has a system menu with close and a minimise button. The window manager places it.
class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;

    QString caption() const;
    void setCaption(const QString& caption);
    void setClientSize(int width, int height);
    void setFont(const TFont& font);
    const TFont& font() const { return m_font; }

    // The window's outer size, frame and title bar included.
    int width() const;
    int height() const;

    void show();
    void close();

    TNotifyEvent OnCreate;
    // Runs OnCreate, once the form's controls are all made.
    void doCreate();

private:
    // The top-level window: the frame drawn around the client where the program draws it.
    QWidget* topLevel() const;

    TFont m_font;
    // Made only where the window manager draws no frame (see DrawnFrame).
    std::unique_ptr<DrawnFrame> m_frame;
};

#endif // BREVANTA_TOOLKIT_TFORM_H
