#include "Unit1.h"
#include "toolkit/tapplication.h"
#include "toolkit/tpicture.h"

#include <malloc.h>

int main(int argc, char** argv)
{
    // Large blocks go back to the system as soon as they are freed, so that the buffers of the
    // board's decode do not stay in the heap under everything made after them; and the start-up
    // threads share one heap rather than each keeping one of its own.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 1);
    // The board photograph is the slowest part of the first frame: it decodes at its drawn
    // size while Qt starts up.
    TPicture::decodeAhead(QStringLiteral(":/pictures/board.jpg"), QSize(713, 534));
    TApplication application(argc, argv);
    Application->initialize();
    Application->setMainFormOnTaskBar(true);
    Application->createForm(Form1);
    return Application->run();
}
