#include "tform.h"

#include "accessiblehost.h"
#include "densitywatch.h"
#include "errorsink.h"
#include "framecommit.h"

#include <QWidget>

TForm::TForm()
    : TWinControl(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    // Screen readers see the light controls through the window hosts' interfaces.
    AccessibleHost::install();
    setColor(TColor::clBtnFace);
    setFont(m_font);
    new DensityWatch(widget());
    new FrameOnWindowChange(widget());
}

TForm::~TForm() = default;

QString TForm::caption() const
{
    return widget()->windowTitle();
}

void TForm::setCaption(const QString& caption)
{
    widget()->setWindowTitle(caption);
}

void TForm::setClientSize(int width, int height)
{
    // A fixed size: the window manager is told that it can be neither resized nor maximised.
    widget()->setFixedSize(width, height);
}

void TForm::setFont(const TFont& font)
{
    m_font = font;
    widget()->setFont(toQFont(font));
}

int TForm::width() const
{
    return widget()->frameGeometry().width();
}

int TForm::height() const
{
    return widget()->frameGeometry().height();
}

void TForm::show()
{
    widget()->show();
}

void TForm::close()
{
    widget()->close();
}

void TForm::doCreate()
{
    if (OnCreate)
        runHandler([this] { OnCreate(this); });
}
