/*
 * Runs the program against a headless KWin and answers the groups' questions from what KWin
 * reports. startProgram() launches it in the environment m_kwin gives, and mainView() then picks
 * its window out of KWin's list by process id, afresh for each query. KWin speaks in logical
 * pixels and the groups in device pixels, so described() and onScreen() multiply by scale(), while
 * pointer() divides by it. Input goes out through m_kwin.input() as words for kwininput.
 */
#include "kwinsession.h"

#include "pointercommands.h"
#include "polling.h"
#include "programviews.h"

#include <cmath>

namespace {

// The Linux key code, which is what kwininput's key command takes, not a Qt key or an X keysym.
constexpr int linuxKeyReturn = 28;

} // namespace

// The facts are set before start() has run, so none of them may depend on the scale or on a
// running KWin.
KWinSession::KWinSession()
{
    m_facts.name = QStringLiteral("KWin");
    m_facts.frame = FrameDrawer::Desktop;
    m_facts.titleBarButtons = Capability::yes();
    m_facts.restore = Capability::yes();
    m_facts.titlesTold = Capability::yes();
    m_facts.roomPastTheCorners = Capability::yes();
    m_facts.slowWakeLibrary = QStringLiteral(BREVANTA_SLOW_WAYLAND_WAKE);
    m_facts.densityPerProgram
        = Capability::no(QStringLiteral("the density is the output's scale, not the program's"));
    m_facts.liveScaleChange = Capability::yes();
    m_facts.liveFractionalScale = Capability::yes();
    const QString oneOutput = QStringLiteral("the headless KWin here has one virtual output");
    m_facts.modeAndScaleTogether = Capability::no(oneOutput);
    m_facts.outputOfAnotherScale = Capability::no(oneOutput);
    m_facts.tracedBuffers = Capability::no(QStringLiteral("KWin is tested at whole scales"));
    m_facts.stackingTold = Capability::yes();
    m_facts.windowMenu = Capability::yes();
    m_facts.slowReads = Capability::yes();
#ifdef BREVANTA_PORTABLE_PLATFORM
    // Set in the portable build alone; in other builds the field keeps its default.
    m_facts.menuTakesTheFrame = QStringLiteral(
        "the portable platform layer does not ask KWin to keep the frame, and KWin 5.27 puts the "
        "user's \"No Titlebar and Frame\" above anything the window itself asks for");
#endif
}

KWinSession::~KWinSession() = default;

bool KWinSession::startProgram(const ProgramStart& how, QString* error)
{
    // A started process is not enough: the launch counts as done once KWin lists a main window for
    // it.
    return launch(
        how, m_kwin.environment(), QStringLiteral("wayland"),
        [this] { return !mainView().id.isEmpty(); }, QStringLiteral("KWin"), error);
}

bool KWinSession::desktopEmpty() const
{
    // Matches by application id and not by process id, so a window left by an earlier run counts
    // too, as does a dialog.
    const QList<KWinView> views = m_kwin.views();
    return std::none_of(views.begin(), views.end(), [](const KWinView& view) {
        return view.resourceClass.startsWith(QStringLiteral("org.brevanta"));
    });
}

// Without a process, or before its window shows, the view has an empty id, which callers must test
// before they use its places.
KWinView KWinSession::mainView() const
{
    return m_process ? mainViewOf(m_kwin.views(), m_process->pid(), &KWinView::caption)
                     : KWinView();
}

DesktopWindow KWinSession::described(const KWinView& view) const
{
    // Scales place and size together and rounds last: at scale 1.5, a client at 10, 20 of 300 x
    // 200 becomes 15, 30 of 450 x 300.
    const auto device = [this](const QRectF& logical) {
        return QRectF(logical.topLeft() * scale(), logical.size() * scale()).toRect();
    };
    DesktopWindow window;
    window.title = view.caption;
    window.appId = view.resourceClass;
    window.client = device(view.client);
    window.frame = device(view.frame);
    window.active = view.active;
    window.minimised = view.minimized;
    window.fullScreen = view.fullScreen;
    window.stacking = view.stacking;
    return window;
}

std::optional<DesktopWindow> KWinSession::mainWindow() const
{
    const KWinView view = mainView();
    if (view.id.isEmpty())
        return std::nullopt;
    return described(view);
}

QList<DesktopWindow> KWinSession::otherWindows() const
{
    QList<DesktopWindow> others;
    if (m_process) {
        for (const KWinView& view :
            otherViewsOf(m_kwin.views(), m_process->pid(), &KWinView::caption))
            others << described(view);
    }
    return others;
}

bool KWinSession::pointer(const QList<PointerStep>& steps)
{
    // KWin takes places in logical pixels of the output.
    return m_kwin.input(pointerCommands(steps,
        [this](QPoint device) { return KWinDesktop::pointerTo(QPointF(device) / scale()); }));
}

QPoint KWinSession::onScreen(QPointF logical) const
{
    // Floor gives the device pixel that holds the point, left of zero too: at scale 1.5, a client
    // at 100, 50 and the point 10.5, 3 give 165.75, 79.5, so pixel 165, 79.
    const QPointF at = (mainView().client.topLeft() + logical) * scale();
    return QPoint(int(std::floor(at.x())), int(std::floor(at.y())));
}

bool KWinSession::key(QKeyCombination key)
{
    // The groups press Return alone here; kwininput presses one key at a time.
    if (key != QKeyCombination(Qt::Key_Return))
        return false;
    return m_kwin.input({ QStringLiteral("key"), QString::number(linuxKeyReturn) });
}

bool KWinSession::park()
{
    // The bottom right corner, which has no action and no window.
    return m_kwin.input(KWinDesktop::pointerTo(m_kwin.output().bottomRight()));
}

QImage KWinSession::shot() const
{
    const KWinView view = mainView();
    return view.id.isEmpty() ? QImage() : m_kwin.grab(view.client);
}

// Wholly on the output, whose logical size changed: where KWin left it partly outside, it is
// put in the middle, as a user would drag it back.
bool KWinSession::bringWindowOnScreen()
{
    // Each round reads the window and output again, and only a frame found wholly inside ends the
    // wait with success. A frame larger than the output can never pass.
    return waitUntil([&] {
        const KWinView main = mainView();
        if (main.id.isEmpty())
            return false;
        const QRectF output = m_kwin.output();
        if (output.contains(main.frame))
            return true;
        // On a 1280 x 720 output, an 800 x 600 frame goes to 640 - 400, 360 - 300, which is 240,
        // 60.
        const QPoint at
            = (output.center() - QPointF(main.frame.width(), main.frame.height()) / 2).toPoint();
        m_kwin.act(main.id,
            QStringLiteral("w.frameGeometry = { x: %1, y: %2, width: %3, height: %4 };")
                .arg(at.x())
                .arg(at.y())
                .arg(main.frame.width())
                .arg(main.frame.height()));
        // The move is only asked for here; the next round checks where the frame really is.
        return false;
    });
}
