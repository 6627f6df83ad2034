#include "tform.h"

#include "accessiblehost.h"
#include "densitywatch.h"
#include "drawnframe.h"
#include "errorsink.h"
#include "framecommit.h"

#include "platform/platform.h"

#include <QWidget>

TForm::TForm()
    : TWinControl(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
            | platform::fixedFrameFlags())
{
    // Screen readers see the light controls through the window hosts' interfaces.
    AccessibleHost::install();
    setColor(TColor::clBtnFace);
    setFont(m_font);
    // Where the compositor draws no frames (mutter) Qt draws the title bars, and there windows
    // also need a frame committed after each change of their state.
    if (!platform::compositorDrawsWindowFrames()) {
        m_frame = std::make_unique<DrawnFrame>(widget());
        FrameOnWindowChange::install();
    }
    new DensityWatch(topLevel());
}

TForm::~TForm() = default;

QWidget* TForm::topLevel() const
{
    return m_frame ? m_frame.get() : widget();
}

QString TForm::caption() const
{
    return topLevel()->windowTitle();
}

void TForm::setCaption(const QString& caption)
{
    topLevel()->setWindowTitle(caption);
}

void TForm::setClientSize(int width, int height)
{
    // A fixed size: the window manager is told that it can be neither resized nor maximised.
    if (m_frame)
        m_frame->setClientSize(QSize(width, height));
    else
        widget()->setFixedSize(width, height);
}

void TForm::setFont(const TFont& font)
{
    m_font = font;
    widget()->setFont(toQFont(font));
}

int TForm::width() const
{
    return topLevel()->frameGeometry().width();
}

int TForm::height() const
{
    return topLevel()->frameGeometry().height();
}

void TForm::show()
{
    topLevel()->show();
}

void TForm::close()
{
    topLevel()->close();
}

void TForm::doCreate()
{
    if (OnCreate)
        runHandler([this] { OnCreate(this); });
}
