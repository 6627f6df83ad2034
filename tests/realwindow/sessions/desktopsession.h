#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_DESKTOPSESSION_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_DESKTOPSESSION_H

#include "desktopfacts.h"
#include "programprocess.h"

#include <QByteArray>
#include <QImage>
#include <QKeyCombination>
#include <QList>
#include <QMap>
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// One desktop the real-window groups (tests/realwindow/groups/) run the built program on: it
// starts the desktop and, in it, the program from a folder of its own; it moves the real
// pointer and presses real keys; it tells where the program's windows are and in what state;
// and it shows what the screen shows. Every group is written once against this; a session is
// only what its desktop does differently.
//
// Adding a desktop: write a class deriving from DesktopSession in sessions/ (an X11-like one
// may derive from X11Session and replace only how the program is started and how its density
// is set), fill in its DesktopFacts (what it offers, and why not where it does not), give its
// refusals() and closings() their rows, and add a main file that runs the groups with it:
//     int main(int argc, char** argv) { return runGroups<MySession>(argc, argv); }
// (groups/rungroups.h). tests/realwindow/CMakeLists.txt then registers its groups as CTest tests
// under a label of its own with brevanta_add_desktop_suite().
//
// Places: a window's rectangles and a point on the screen are in device pixels of the screen,
// as its screenshots have them. A point in the program's window is in the window's logical
// pixels, what the program calls X and Y (0,0 the client area's top left corner, 712 x 530 at
// any density); points outside it are fine (drags off the window).

// Files put in the program's folder before it starts, by name ("02.png" -> its bytes).
using Files = QMap<QString, QByteArray>;

// How the program is started.
struct ProgramStart {
    Files filesInFolder;
    // Added to the program's environment.
    QMap<QString, QString> environment;
    // The program's own density, where the desktop sets it per program rather than per output
    // (X11's QT_SCALE_FACTOR, Wine's LogPixels): 1 is 96 dpi. 0 takes the desktop's (its output
    // scale on Wayland). See DesktopFacts::densityPerProgram.
    qreal density = 0;
    // The program's window-system requests written to its output, where the desktop's protocol
    // can be traced (WAYLAND_DEBUG); see DesktopSession::lastBufferSize().
    bool traced = false;
};

// A top-level window of the program as the desktop shows it. Whatever a desktop cannot tell is
// left at its default, and its DesktopFacts say so.
struct DesktopWindow {
    QString title; // as the desktop shows it
    QString appId; // the Wayland app id or the X11 class; empty where the desktop tells none
    QRect client; // the window's own area, device pixels of the screen
    QRect frame; // with what the desktop (or the program, see Facts::frame) draws around it
    bool active = false;
    bool minimised = false;
    bool maximised = false;
    bool fullScreen = false;
    bool floating = true; // false where a tiling desktop has tiled it
    int stacking = -1; // higher is nearer the front; -1 where the desktop does not tell
    // Whether the desktop was told that the window belongs to the main one (X11's
    // WM_TRANSIENT_FOR); unset where the desktop does not show it.
    std::optional<bool> ownedByMain;
};

// One step of real pointer input. A press and its release may be any button.
struct PointerStep {
    enum Kind { Move, Press, Release, Wait };
    Kind kind = Move;
    QPoint at; // Move: a device pixel of the screen
    int button = 1; // Press, Release: 1 left, 2 middle, 3 right
    int ms = 0; // Wait
};

class DesktopSession {
public:
    virtual ~DesktopSession() = default;

    // What this desktop offers and how it differs, as data the groups consult.
    virtual const DesktopFacts& facts() const = 0;

    // The desktop, at an output scale (1 where it has no such thing); *error says why not.
    virtual bool start(qreal scale, QString* error) = 0;
    // The output's scale now (1 on X11: there the density is the program's, see ProgramStart).
    virtual qreal scale() const = 0;
    // The output scale the session was started at, given in the environment
    // (BREVANTA_SESSION_SCALE), 1 unless set.
    static qreal requestedScale();
    // What the last thing that failed said (a tool's complaint), for a failed check's message.
    virtual QString lastFailure() const = 0;

    // The program, one at a time: started from a new folder of its own as the current
    // directory, waiting until the desktop shows its main window. stopProgram() ends it (and
    // leaves the desktop empty for the next check) and is safe when none runs.
    // The others work on m_process, where startProgram() keeps the program it started.
    virtual bool startProgram(const ProgramStart& how, QString* error) = 0;
    virtual void stopProgram();
    virtual bool programRunning() const;
    // Waits for the program to end by itself; *exitCode is its status.
    virtual bool waitForExit(int timeoutMs, int* exitCode);
    virtual QString programFolder() const;
    virtual QString programOutput() const; // what it printed
    QString programStacks() const; // its threads' stacks, see ProgramProcess::stacks()
    // The program's density: the one it was started with, or the output's.
    virtual qreal density() const = 0;
    // Whether the desktop shows no window of a program started here.
    virtual bool desktopEmpty() const = 0;
    // The frame around the client area as the program knows it, logical pixels (where a new
    // wall lands depends on it): facts().frameTheProgramKnows unless the desktop tells it for
    // the window (X11's _NET_FRAME_EXTENTS).
    virtual QMargins frameTheProgramKnows() const { return facts().frameTheProgramKnows; }

    // The main window ("Brevanta") as the desktop shows it now; none while it is not shown.
    virtual std::optional<DesktopWindow> mainWindow() const = 0;
    // The program's other shown top-level windows (its error box).
    virtual QList<DesktopWindow> otherWindows() const = 0;

    // Real pointer input, carried out (the desktop has handled it) when this returns.
    virtual bool pointer(const QList<PointerStep>& steps) = 0;
    // The device pixel of the screen under a logical point of the main window.
    virtual QPoint onScreen(QPointF logical) const = 0;
    // A real key, with its modifiers (Qt::Key_Return; Qt::AltModifier | Qt::Key_F4).
    virtual bool key(QKeyCombination key) = 0;
    // The pointer off every window (so that nothing shows a hover), where the desktop has a
    // place without a window or an action.
    virtual bool park() = 0;

    // The main window's client area as the screen shows it, in device pixels; null while it is
    // not shown.
    virtual QImage shot() const = 0;
    // What the whole screen shows, in device pixels.
    virtual QImage grabScreen() const = 0;

    // The output's scale changed as a user changes it in the display settings (where
    // facts().liveScaleChange is offered).
    virtual bool setScale(qreal scale);
    // The output's mode and scale changed at once, as a new monitor on the same connector
    // (facts().modeAndScaleTogether); mode() is the mode now.
    virtual bool setMode(QSize mode, qreal scale);
    virtual QSize mode() const;
    // The main window taken to a second output, made at a scale when needed, and back to the
    // first with an empty scale (facts().outputOfAnotherScale).
    virtual bool moveToOutputAt(std::optional<qreal> scale);
    // The second output made at a scale, beside the first (facts().outputOfAnotherScale); true
    // once it is there.
    virtual bool addOutputAt(qreal scale);
    // Puts the main window wholly on the output again after the output changed (as a user drags
    // it back); where the desktop keeps it there itself, nothing.
    virtual bool bringWindowOnScreen();
    // At a fractional output scale, moves the main window to where its client area's corner is
    // a whole device pixel, where the desktop would draw it filtered across pixels otherwise
    // (facts().wholeDevicePixelPlacement).
    virtual bool placeOnWholeDevicePixels();
    // Whether the client area's corner is on a whole device pixel now.
    virtual bool cornerOnWholeDevicePixel() const;
    // The size in device pixels of the last buffer the program drew its window in (from a traced
    // start, facts().tracedBuffers).
    virtual QSize lastBufferSize() const;

    // Where in the main window (logical pixels) the desktop's window menu was last asked for
    // since the program started, for a press it holds; none where it was not
    // (facts().windowMenuTold).
    virtual std::optional<QPoint> windowMenuAskedAt() const;

    // What the title bar offers a window of the program (the main one; the error box too where
    // the program draws the frames), where the desktop or the program draws one: its buttons,
    // each with its place on the screen (facts().titleBarButtons).
    virtual QList<TitleButton> titleBarButtons(const DesktopWindow& main) const;
    // Brings a minimised main window back as the task bar does, active.
    virtual bool restore();

    // The ways this desktop offers to maximise or resize the window (data rows of the window
    // group), each carried out by attempt(). Every one must leave the window as it was.
    virtual QStringList refusals() const = 0;
    virtual bool attempt(const QString& refusal) = 0;
    // Undoes what an attempt changed in how the desktop lays the window out (sway's tiling),
    // true when there was something to undo.
    virtual bool undoAttempt(const QString& refusal);
    // The actions of the desktop's window menu that would make the window full screen or take
    // its frame away (data rows of the window group, facts().windowMenu), each chosen from the
    // menu with real input by chooseFromWindowMenu(). Every one must leave the window whole,
    // at its size and movable at once.
    virtual QStringList windowMenuActions() const;
    virtual bool chooseFromWindowMenu(const QString& action);
    // Makes the desktop slow to read what its clients send, or quick again (facts().slowReads).
    virtual bool slowDesktopReads(bool slow);
    // The ways a player closes the window here (data rows), each carried out by close().
    virtual QStringList closings() const = 0;
    virtual bool close(const QString& closing) = 0;
    // What the desktop tells of the window's size and actions beyond its rectangles (X11's
    // size hints and allowed actions, KWin's maximizable), to be checked by the window group.
    virtual WindowOffers offers() const;

protected:
    // Starts the program as startProgram() does, on a desktop whose programs see `environment`,
    // on Qt's platform plugin `platform`, and waits until shown() (30 seconds, as a loaded
    // machine may take); on failure *error names the desktop and what the program said.
    bool launch(const ProgramStart& how, QProcessEnvironment environment, const QString& platform,
        const std::function<bool()>& shown, const QString& desktop, QString* error);

    std::unique_ptr<ProgramProcess> m_process;
};

#endif // BREVANTA_TESTS_REALWINDOW_SESSIONS_DESKTOPSESSION_H
