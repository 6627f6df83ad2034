#include "Unit1.h"
#include "toolkit/tapplication.h"
#include "toolkit/tpicture.h"

int main(int argc, char** argv)
{
    // The board photograph is the slowest part of the first frame: it decodes at its drawn
    // size while Qt starts up.
    TPicture::decodeAhead(QStringLiteral(":/pictures/board.jpg"), QSize(713, 534));
    TApplication application(argc, argv);
    Application->initialize();
    Application->setMainFormOnTaskBar(true);
    Application->createForm(Form1);
    return Application->run();
}
