#ifndef BREVANTA_TESTS_REALWINDOW_GROUPS_GROUPS_H
#define BREVANTA_TESTS_REALWINDOW_GROUPS_GROUPS_H

#include "desktopsession.h"
#include "scene.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>

// Where the player presses, in the window's logical pixels.
namespace Press {
inline constexpr QPoint addWall { 241, 484 }; // the middle of "Добавить перегородку"
inline constexpr QPoint showRules { 486, 484 }; // the middle of "Правила"
inline constexpr QPoint closeRules { 700, 11 }; // the middle of "X"
} // namespace Press

// The program's behaviour in a real window, written once for every desktop: each check runs
// against the session it is given and asks its facts where desktops differ. One file a group:
// window.cpp, pieces.cpp, errorbox.cpp, rules.cpp, densities.cpp (with densescenes.cpp);
// groupsupport.cpp holds what they share (starting the program, input, waiting for pictures).
class BehaviourGroups : public QObject {
    Q_OBJECT
public:
    explicit BehaviourGroups(DesktopSession& session);

private slots:
    void initTestCase();
    void cleanup();

    // The window: placed, active, whole; its title bar and what it refuses; closing it.
    void opensPlacedActiveAndWholeEveryTime();
    void windowIsFixedAndTitledBrevanta();
    void titleBarShowsMinimiseAndCloseOnly();
    void nothingMaximisesOrResizesIt_data();
    void nothingMaximisesOrResizesIt();
    void minimiseButtonHidesTheWindowUntilRestored();
    void windowMenuLeavesItWholeAndMovable_data();
    void windowMenuLeavesItWholeAndMovable();
    void rightClickOnTheTitleBarOpensTheWindowMenu_data();
    void rightClickOnTheTitleBarOpensTheWindowMenu();
    void closingTheWindowEndsTheProgram_data();
    void closingTheWindowEndsTheProgram();
    void newWallLandsInTheMiddle();

    // The pieces: pawns with every button, off every edge and back; walls stacked and turned.
    void pawnFollowsTheMouse_data();
    void pawnFollowsTheMouse();
    void pawnDraggedOffTheWindow_data();
    void pawnDraggedOffTheWindow();
    void fiveWallsStackAndEachDragTakesTheTopOne();
    void doubleClickTurnsAWall_data();
    void doubleClickTurnsAWall();

    // The error box: over the board, answered with Return or OK, and the board goes on.
    void badWallPictureShowsAnErrorBox_data();
    void badWallPictureShowsAnErrorBox();
    void errorBoxOpensCentredOverTheBoardAndNothingMaximisesIt();

    // The rules and their "X".
    void rulesCoverTheWindowUntilXClosesThem();

    // Densities: started at each, the output's scale changed live, another output's scale.
    void picturesAreSharpOnDenseScreens_data();
    void picturesAreSharpOnDenseScreens();
    void picturesAreSharpAtAFractionalScale();
    void windowIsSharpAtAFractionalScale();
    void picturesAreDrawnAgainWhenTheScaleChanges();
    void errorBoxStaysOverTheBoardWhenTheScaleChanges();
    void picturesAreDrawnAgainWhenModeAndScaleChangeTogether();
    void picturesAreDrawnAgainOnAnOutputOfAnotherScale();
    void wholeWindowIsDrawnAtANewDensity_data();
    void wholeWindowIsDrawnAtANewDensity();
    void readmeScreenshots();

private:
    // groupsupport.cpp
    qreal density() const { return m_session.density(); }
    bool fractional() const;
    // Starts the program and waits for its opening scene, which *opening receives (at a
    // fractional scale, as the first shot shows it); on failure m_why says why.
    bool launch(SceneModel* opening, const ProgramStart& how = {});
    bool launch(SceneModel* opening, const Files& files);
    // Real input in the window's logical pixels.
    bool click(QPointF at, int button = 1);
    bool doubleClick(QPointF at);
    bool drag(QPointF from, const QList<QPointF>& path, int button = 1);
    bool clickScreen(QPoint device, int clicks = 1);
    // Polls screenshots until the window shows what is expected; m_why says how it differs.
    bool shows(const QImage& expected, const QImage& ignored = QImage());
    bool shows(const SceneModel& scene) { return shows(scene.render(), scene.blendedEdges()); }
    // The same, where the desktop may draw the window a pixel or two off its place.
    bool showsNearItsPlace(const SceneModel& scene);
    QImage rulesIgnoringX() const;
    // Whether the current data row is one of DesktopFacts::widerRows.
    static bool widerRow();
    // Where a new wall lands: half the framed window's size, the frame as the program knows it.
    QPoint newWallPlace() const;
    QImage wallPicture(const SceneModel& scene) const;
    // Drags the window by its title, away from the buttons, by `move` device pixels, and waits
    // (two seconds) until it has moved so far; *moved is the window then. m_why says why not.
    bool dragByTitleBar(
        const DesktopWindow& from, QPoint move, std::optional<DesktopWindow>* moved = nullptr);
    // Whether the program ends (within ten seconds), and with what status; m_why says why not.
    bool ends(int* exitCode);
    // The program's error box, in front of the main window (and within it where the desktop
    // places it there), active while the main window is not.
    bool boxInFront(DesktopWindow* box) const;
    // The same, held for a moment: a shot just after a click may show the box as it was.
    bool boxSettlesInFront(DesktopWindow* box) const;
    // Starts with these files, adds a wall and double-clicks it `turns` times, the last turn
    // reading a broken picture, and waits for the error box; *wall is the wall's piece.
    bool openErrorBox(SceneModel* scene, int* wall, DesktopWindow* box, const Files& files,
        bool firstTurnWorks = false);
    // Clicks the board if the main window is not active again after the box went.
    bool focusMain();
    // Whether the window shows, at a new scale, the opening scene with the new wall and the light
    // pawn at a place, drawn as a program started at that scale draws it, and sharp.
    bool drawnAgainAt(qreal next, QPoint lightPawnAt);
    // Whether a window drawn again at the output's scale now (`shown`, the board `scene`) is,
    // pixel for pixel, what a program started afresh at that scale shows, but where the pieces
    // stand elsewhere than at the opening; starts that program and keeps both shots where they
    // differ. (densities.cpp; after drawnAgainAt(), one more check.)
    bool sameAsAFreshStart(const QImage& shown, const SceneModel& scene);

    // densescenes.cpp: the board with a new wall, the wall turned, and the rules, at a density.
    struct DenseScene {
        QImage board;
        QRect wall; // where the wall shows, in device pixels
        QImage turned; // the board once the wall is turned with the shipped 02.png
        QRect turnedWall;
        QImage rules;
        QSize boardPicture; // the photograph's size on the screen, in device pixels
    };
    bool denseScene(qreal density, DenseScene* scene);
    DenseScene m_plain; // at 96 dpi

    DesktopSession& m_session;
    const DesktopFacts& m_facts;
    QImage m_lastShot;
    QString m_why;
};

// Checks that fail with what went wrong: a picture that does not show, a tool that failed.
#define SHOWS(...) QVERIFY2(shows(__VA_ARGS__), qPrintable(m_why))
#define SENT(...) QVERIFY2(__VA_ARGS__, qPrintable(m_session.lastFailure()))
#define STARTED(...) QVERIFY2(__VA_ARGS__, qPrintable(m_why))
// Skips the rest of a check where the session says its desktop does not offer what it needs.
#define NEEDS(capability)                                                                          \
    do {                                                                                           \
        if (!(capability).offered)                                                                 \
            QSKIP(qPrintable(m_facts.name + QStringLiteral(": ") + (capability).whyNot));          \
    } while (false)

#endif // BREVANTA_TESTS_REALWINDOW_GROUPS_GROUPS_H
