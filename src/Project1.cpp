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
    // The pictures of the first frame decode at their drawn sizes on threads of their own, so
    // that they are ready by the first paint. The board photograph, the slowest of them, starts
    // before Qt does.
    TPicture::decodeAhead({ TForm1::boardPicture() });
    TApplication application(argc, argv);
    // The pawns wait for QApplication: scaling a picture with an alpha channel goes through
    // QPainter, which reads the application's font.
    TPicture::decodeAhead(TForm1::pawnPictures());
    Application->initialize();
    Application->setMainFormOnTaskBar(true);
    Application->createForm(Form1);
    return Application->run();
}
