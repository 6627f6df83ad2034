#include "tform.h"

#include "controlhost.h"
#include "tapplication.h"

TForm::TForm()
    : TWinControl(nullptr,
        std::make_unique<ControlHost>(this, nullptr,
            Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint))
{
    setColor(TColor::clBtnFace);
    setFont(m_font);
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
    // Its first paint draws text.
    if (Application)
        Application->waitForFonts();
}

void TForm::close()
{
    widget()->close();
}

void TForm::doCreate()
{
    if (OnCreate)
        Application->dispatch([this] { OnCreate(this); });
}
