#include <QApplication>
#include <QWidget>

// The least a Qt Widgets program does to show an empty window of Brevanta's size: the floor
// that Brevanta's start-up time and memory are measured against.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setFixedSize(712, 530);
    window.show();
    return QApplication::exec();
}
