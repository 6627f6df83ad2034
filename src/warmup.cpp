#include "warmup.h"

#include "Unit1.h"
#include "picture/decodeahead.h"
#include "platform/platform.h"
#include "toolkit/tapplication.h"

#include <QGuiApplication>
#include <QScreen>

#include <optional>

// The first frame needs the board photograph and the four pawns decoded at the sizes they are
// drawn, and the captions' fonts. Each starts as soon as it may, beside Qt's own start-up:
//
// 1. The heap is tuned first, before any thread allocates: large blocks go back to the system
//    as soon as they are freed, so that the buffers of the board's decode do not stay in the
//    heap under everything made after them.
// 2. The board photograph, the slowest of the pictures, starts decoding before QApplication
//    does, on a thread of its own, at the density the platform says the window will have
//    (the X server's Xft.dpi, the Wayland outputs' scales, Qt's variables). At densities 1
//    and 2 nothing is decoded: the build rendered the board at those sizes. Where the density
//    cannot be known before Qt has started, the board waits for QApplication and decodes at
//    the screen's density then, so that no guess is decoded for nothing.
// 3. The application object then loads the font configuration on a thread of its own, on
//    another core, while QApplication is made (TApplication), and fills Qt's font database
//    while the window is made and shown.
// 4. The pawns wait for QApplication, and start the moment the application object has made
//    it: scaling a picture with an alpha channel goes through QPainter, which reads the
//    application's font. They decode at the screen's density.
//
// The sizes come from the window's own layout table (TForm1), so that what is decoded ahead
// is what the first paint draws; a decode at any other size is thrown away.

void warmUp(int argc, const char* const* argv)
{
    platform::prepareThreadsForStartUp();
    platform::tuneHeapForStartUp();
    const std::optional<qreal> density = platform::firstWindowDensity(argc, argv);
    if (density)
        decodeAhead({ TForm1::boardPicture() }, *density);
    TApplication::whenQtIsUp([boardWaited = !density] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal ratio = screen ? screen->devicePixelRatio() : 1;
        // Each on a thread of its own, so that the pawns do not wait for the board.
        if (boardWaited)
            decodeAhead({ TForm1::boardPicture() }, ratio);
        decodeAhead(TForm1::pawnPictures(), ratio);
    });
}
