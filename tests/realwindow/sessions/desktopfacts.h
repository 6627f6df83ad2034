#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_DESKTOPFACTS_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_DESKTOPFACTS_H

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>

// What a desktop offers the checks, and where it differs, as data: a group checks what the
// desktop can show and, where it cannot, skips with the reason given here (never silently).

// Something a desktop may offer. Where it does not, whyNot says what it lacks, in words that
// stand in the skip message ("sway draws no buttons on its title bars").
struct Capability {
    bool offered = false;
    QString whyNot;

    static Capability yes() { return { true, QString() }; }
    static Capability no(const QString& why) { return { false, why }; }
};

// Who draws the title bar and frame around the program's window.
enum class FrameDrawer {
    Desktop, // the window manager or compositor (openbox, sway, KWin, Wine)
    Program, // the program itself, where the compositor draws none (mutter)
};

// A button on the title bar, where the screen shows it.
struct TitleButton {
    enum Kind { Minimise, Maximise, Close };
    Kind kind = Close;
    QPoint at; // device pixels of the screen
};

// What the desktop tells of the window beyond its rectangles; unset where it does not tell.
struct WindowOffers {
    std::optional<QSize> minimumSize, maximumSize; // device pixels (X11's WM_NORMAL_HINTS)
    std::optional<bool> maximisable; // told to or concluded by the desktop
    std::optional<bool> resizable;
    std::optional<bool> minimisable;
    std::optional<bool> closable;
    // Why one of them is not so, or what was read, for a failed check's message.
    QString detail;
    // The icon sizes the window gives the desktop (X11's _NET_WM_ICON), empty where untold.
    QList<int> iconSizes;
    // Further things the desktop was told, in its own terms, each with whether it is what a
    // window of fixed size, without maximise, says (X11's Motif hints, _NET_WM_ALLOWED_ACTIONS).
    QList<std::pair<QString, bool>> told;
};

struct DesktopFacts {
    QString name; // "X11 (openbox)", "sway", "KWin", "mutter", ...

    FrameDrawer frame = FrameDrawer::Desktop;
    // The frame around the client area as the program itself knows it, in logical pixels: a new
    // wall lands at half the framed window's size, so it decides where. None on Wayland, where
    // the compositor draws it; the program's own under mutter; the window manager's on X11.
    // Where the frame depends on the window, the session's newWallMargins() overrides it.
    QMargins frameTheProgramKnows;

    // A refused resize leaves the window where it was; sway instead gives the window the area
    // asked for and draws it in that area's middle.
    bool refusedResizeKeepsThePlace = true;
    // A title bar whose buttons the checks can press (sway draws none).
    Capability titleBarButtons;
    // The title bar offers maximise although the window cannot be maximised (openbox draws the
    // button anyway and refuses it): the check is then that pressing it does nothing.
    bool titleBarDrawsMaximiseAnyway = false;
    // A minimised window can be brought back as the task bar does (restore()).
    Capability restore;
    // A window menu whose actions can change the window's state or frame (KWin's "More
    // Actions"), driven by real input.
    Capability windowMenu;
    // The desktop can be made slow to read what the program sends (slowDesktopReads()), as on a
    // loaded machine, for rows of the window menu's check of their own.
    Capability slowReads;
    // A window menu action that takes the window's frame away where the program does not ask
    // for it back: an expected failure with this reason, empty where the frame stays.
    QString menuTakesTheFrame;
    // The title of the program's windows as the desktop tells it (mutter tells none).
    Capability titlesTold;
    // The error box's caption: the program's name, as its executable is named.
    QString errorBoxTitle = QStringLiteral("brevanta");

    // Where the pointer can go past the window: a point right of and below it that is still on
    // the screen, in the window's logical pixels, and whether there is room past its corners
    // (an output only a little larger than the framed window has none).
    QPoint farOutside { 760, 560 };
    Capability roomPastTheCorners;
    // The rows of the pieces' and the error box's tables that came from one desktop's suite
    // (more buttons and corners, a broken 01.png): each costs a start of the program.
    Capability widerRows = Capability::yes();
    // Loaded into the program (LD_PRELOAD) to make its Wayland event threads slow to wake, as on
    // a loaded machine, for a closing row of its own; empty where the program speaks no Wayland.
    QString slowWakeLibrary;

    // The density is set for each program at its start (ProgramStart::density), not by the
    // output: the densities group starts the program at each of densitiesToStartAt.
    Capability densityPerProgram;
    QList<qreal> densitiesToStartAt;
    // The output's scale can change while the program runs.
    Capability liveScaleChange;
    // ... to a fractional scale (1.5) as well.
    Capability liveFractionalScale;
    // The output's mode and scale can change together (its logical size staying).
    Capability modeAndScaleTogether;
    // A second output of another scale the window can be moved to.
    Capability outputOfAnotherScale;
    // The output's scale can be fractional (1.5), and the program's buffers there traced.
    Capability tracedBuffers;
    // At a fractional scale the desktop draws a window from a half device pixel filtered: the
    // session places it on whole device pixels first.
    bool wholeDevicePixelPlacement = false;

    // The desktop tells which window is in front (stacking), and whether a window floats.
    Capability stackingTold;
    // The error box is placed over the main window (within it).
    bool errorBoxWithinMain = true;
    // The desktop places the error box centred across the main window, as a dialog of it.
    Capability errorBoxCentred = Capability::yes();
    // A right-click on the title bar opens the desktop's window menu, and the session can tell
    // where it was asked for (DesktopSession::windowMenuAskedAt).
    Capability windowMenuTold
        = Capability::no(QStringLiteral("the session does not look for the desktop's window menu"));
    // The error box gets the keyboard focus by itself once shown (else it is clicked first).
    bool errorBoxTakesFocus = true;
    // When the error box goes, the main window is active again by itself; mutter 43 gives the
    // focus to no window, and the player clicks the board first.
    bool focusReturnsAfterTheBox = true;
    // A live scale change while the error box is open is not drawn again at the new scale
    // (Qt 6.4 under mutter 43): an expected failure with this reason, empty where it is drawn.
    QString staleScaleWithTheBox;
    // At a fractional scale the window is drawn at the next whole scale and scaled down by the
    // compositor (Qt 6.4): an expected failure of sharpness with this reason, empty where not.
    QString softAtFractionalScale;
    // A window the compositor scales (fractional scales) blends at its edges: the client area
    // is found to this many device pixels.
    int clientAreaSlack = 0;
    // The place of the window may be read only from screenshots (mutter tells no client where
    // windows are), so a look at it takes a screen grab.
    bool placesFromScreenshots = false;
    // A window's first frame is shown before the compositor applies its placement and
    // activation (mutter applies them with the next frame).
    bool placementWithNextFrame = false;
};

#endif // BREVANTA_TESTS_REALWINDOW_SESSIONS_DESKTOPFACTS_H
