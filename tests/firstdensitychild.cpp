/*
 * Prints on one line what was known of the density before Qt started, or how the board was decoded
 * on the way to the first frame. Each function does its early work first and then makes its own
 * application object. The second runs the event loop until an event filter has seen a paint, then
 * reads the recorded decodes.
 */
#include "firstdensitychild.h"

#include "Unit1.h"
#include "picture/decode.h"
#include "platform/platform.h"
#include "toolkit/tapplication.h"
#include "warmup.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <optional>
#include <thread>

namespace firstdensitychild {

// --ratio: the density known before Qt starts, then the one Qt gives its first screen.
int printRatios(int argc, char** argv)
{
    const std::optional<qreal> before = platform::firstWindowDensity(argc, argv);
    QGuiApplication application(argc, argv);
    std::printf("%g %g\n", before.value_or(0), application.primaryScreen()->devicePixelRatio());
    return 0;
}

// --board: the program's own start-up up to its first frame, then what was decoded of the board.
int printBoardDecodes(int argc, char** argv)
{
    const std::thread::id guiThread = std::this_thread::get_id();
    warmUp(argc, argv);
    TApplication application(argc, argv);
    Application->initialize();
    Application->createForm(Form1);
    QWidget* window = Form1->widget();
    struct AfterFirstPaint : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The filter sees the event before the window has painted, so the quit waits 300 ms;
            // the flag keeps later paints from starting more timers.
            if (event->type() == QEvent::Paint && !painted) {
                painted = true;
                QTimer::singleShot(300, qApp, &QCoreApplication::quit);
            }
            return false;
        }
        bool painted = false;
    } afterFirstPaint;
    window->installEventFilter(&afterFirstPaint);
    // Queued, so that the window is shown from inside exec().
    QTimer::singleShot(0, window, [] { Form1->show(); });
    QApplication::exec();
    std::printf("%g", window->devicePixelRatioF());
    for (const DecodeAsked& decode : decodesAsked()) {
        if (decode.size == QSize(3648, 2736)) {
            std::printf(" %d %d %s", decode.deviceSize.width(), decode.deviceSize.height(),
                decode.thread == guiThread ? "at-paint" : "ahead");
        }
    }
    std::printf("\n");
    return 0;
}

} // namespace firstdensitychild
