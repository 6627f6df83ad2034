#include <QApplication>
#include <QPainter>
#include <QWidget>

// The floor with the text of Brevanta's first frame: its two button captions, in the same
// font, drawn by Qt in the plainest way. What it costs above the floor is what drawing any text
// at all costs a window's first frame: loading the font configuration, filling Qt's font
// database and making a font engine.
class CaptionsWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        painter.setFont(font);
        painter.drawText(
            QRect(174, 472, 134, 24), Qt::AlignCenter, QStringLiteral("Добавить перегородку"));
        painter.drawText(QRect(448, 472, 77, 24), Qt::AlignCenter, QStringLiteral("Правила"));
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CaptionsWindow window;
    window.setWindowTitle(QStringLiteral("Text floor"));
    window.setFixedSize(712, 530);
    window.show();
    return QApplication::exec();
}
