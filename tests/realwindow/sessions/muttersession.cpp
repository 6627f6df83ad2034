#include "muttersession.h"

#include "pointercommands.h"
#include "polling.h"
#include "scene.h"
#include "testpictures.h"

#include <cmath>

namespace {

constexpr int returnKeysym = 0xff0d;
// Where the program's title bar has its buttons, logical pixels from its right-hand end.
constexpr int closeFromRight = 17;
constexpr int minimiseFromRight = 40;
// Where Qt's own title bar has its maximise button.
constexpr int besideTheButtons = 63;
constexpr int onTheTitle = 359;

const QString besideRefusal = QStringLiteral("beside the buttons");
const QString titleDoubleClick = QStringLiteral("double-click on the title");

} // namespace

MutterSession::MutterSession()
{
    m_facts.name = QStringLiteral("mutter");
    m_facts.frame = FrameDrawer::Program;
    m_facts.frameTheProgramKnows = frameMargins;
    m_facts.titleBarButtons = Capability::yes();
    m_facts.restore = Capability::no(
        QStringLiteral("the headless session has no task bar to bring a minimised window back"));
    m_facts.titlesTold = Capability::no(
        QStringLiteral("mutter tells no client the windows' titles; they are found in shots"));
    m_facts.roomPastTheCorners = Capability::yes();
    m_facts.densityPerProgram
        = Capability::no(QStringLiteral("the density is the monitor's scale, not the program's"));
    m_facts.liveScaleChange = Capability::yes();
    const QString oneMonitor = QStringLiteral("the headless mutter here has one virtual monitor");
    m_facts.modeAndScaleTogether = Capability::no(oneMonitor);
    m_facts.outputOfAnotherScale = Capability::no(oneMonitor);
    m_facts.tracedBuffers = Capability::no(
        QStringLiteral("the sharpness at 1.5 is judged from the detail the screen cast shows"));
    m_facts.stackingTold = Capability::no(QStringLiteral("mutter tells no client the stacking"));
    // Qt 6.4 tells mutter only the box's parent, not that it is a dialog: mutter places it where
    // it finds room, and gives the focus to no window once it goes.
    m_facts.errorBoxWithinMain = false;
    m_facts.focusReturnsAfterTheBox = false;
    // Its groups run one at a time, so every row is suite time: the rows that came from the
    // other desktops' suites are left to them.
    m_facts.widerRows
        = Capability::no(QStringLiteral("its groups run one at a time, and the rows from the other "
                                        "desktops' suites are left to them"));
    m_facts.placesFromScreenshots = true;
    m_facts.placementWithNextFrame = true;
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // While an error box is open the window goes on drawing at its first scale, and mutter
    // scales its frames, until it is opened again.
    m_facts.staleScaleWithTheBox = QStringLiteral("Qt 6.4 keeps its first scale under mutter");
    m_facts.softAtFractionalScale
        = QStringLiteral("Qt 6.4 draws at the next whole scale, and mutter scales it down");
#endif
}

MutterSession::~MutterSession() = default;

bool MutterSession::start(qreal scale, QString* error)
{
    // Where mutter scales the window its edges blend, and the client area is found to a pixel
    // or two.
    m_facts.clientAreaSlack = std::abs(scale - std::round(scale)) > 0.01 ? 4 : 0;
    return m_mutter.start(scale, error);
}

bool MutterSession::startProgram(const ProgramStart& how, QString* error)
{
    if (!park()) {
        *error = m_mutter.lastFailure();
        return false;
    }
    m_client = QRect();
    if (launch(
            how, m_mutter.environment(), QStringLiteral("wayland"),
            [this] { return framedMain().has_value(); }, QStringLiteral("mutter"), error))
        return true;
    keep(QStringLiteral("screen"), m_mutter.grab());
    return false;
}

bool MutterSession::desktopEmpty() const
{
    return !findFramedWindow(m_mutter.grab(), Layout::client, scale());
}

std::optional<FramedWindow> MutterSession::framedMain() const
{
    const std::optional<FramedWindow> window
        = findFramedWindow(m_mutter.grab(), Layout::client, scale());
    if (window)
        m_client = clientArea(*window, scale());
    return window;
}

DesktopWindow MutterSession::described(const FramedWindow& window) const
{
    DesktopWindow described;
    described.client = clientArea(window, scale());
    described.frame = window.frame;
    described.active = window.active;
    return described;
}

std::optional<DesktopWindow> MutterSession::mainWindow() const
{
    const std::optional<FramedWindow> window = framedMain();
    if (!window)
        return std::nullopt;
    return described(*window);
}

QList<DesktopWindow> MutterSession::otherWindows() const
{
    const QImage screen = m_mutter.grab();
    const std::optional<FramedWindow> main = findFramedWindow(screen, Layout::client, scale());
    if (!main)
        return {};
    m_client = clientArea(*main, scale());
    const std::optional<FramedWindow> other = findOtherWindow(screen, *main, scale());
    if (!other)
        return {};
    return { described(*other) };
}

bool MutterSession::pointer(const QList<PointerStep>& steps)
{
    // The pointer rests on a piece a moment before the press, as a hand's does, and each move
    // with a button held takes a moment.
    QList<PointerStep> paced;
    bool held = false;
    for (const PointerStep& step : steps) {
        if (step.kind == PointerStep::Press && !held && !paced.isEmpty()
            && paced.last().kind == PointerStep::Move)
            paced.append({ PointerStep::Wait, {}, 1, 50 });
        paced.append(step);
        if (step.kind == PointerStep::Move && held)
            paced.append({ PointerStep::Wait, {}, 1, 20 });
        if (step.kind == PointerStep::Press || step.kind == PointerStep::Release)
            held = step.kind == PointerStep::Press;
    }
    return m_mutter.send(pointerCommands(paced, &MutterDesktop::pointerTo));
}

QPoint MutterSession::onScreen(QPointF logical) const
{
    if (m_client.isNull())
        framedMain();
    const QPointF at = QPointF(m_client.topLeft()) + logical * scale();
    return QPoint(int(std::floor(at.x())), int(std::floor(at.y())));
}

bool MutterSession::key(QKeyCombination key)
{
    return key == QKeyCombination(Qt::Key_Return) && m_mutter.key(returnKeysym);
}

bool MutterSession::park()
{
    const QSize monitor = m_mutter.monitor();
    return m_mutter.send(
        MutterDesktop::pointerTo(QPoint(monitor.width() - 1, monitor.height() - 1)));
}

QImage MutterSession::shot() const
{
    const QImage screen = m_mutter.grab();
    const std::optional<FramedWindow> window = findFramedWindow(screen, Layout::client, scale());
    if (!window)
        return QImage();
    m_client = clientArea(*window, scale());
    return screen.copy(m_client);
}

QList<TitleButton> MutterSession::titleBarButtons(const DesktopWindow& main) const
{
    const std::optional<FramedWindow> window = framedMain();
    if (!window)
        return {};
    const auto at = [&](int fromRight) {
        return QPoint(main.frame.right() - int(fromRight * scale()), window->titleBar.center().y());
    };
    // The buttons counted as separate dark marks on the bar: minimise and close where the
    // program draws the frame, and maximise besides where Qt would.
    QList<TitleButton> buttons;
    for (int i = 2; i < window->titleButtons; ++i)
        buttons.append({ TitleButton::Maximise, at(besideTheButtons) });
    if (window->titleButtons >= 1)
        buttons.append({ TitleButton::Close, at(closeFromRight) });
    if (window->titleButtons >= 2)
        buttons.append({ TitleButton::Minimise, at(minimiseFromRight) });
    if (window->titleButtons != 2)
        keep(QStringLiteral("title-bar"), m_mutter.grab().copy(window->titleBar));
    return buttons;
}

QStringList MutterSession::refusals() const
{
    return { besideRefusal, titleDoubleClick };
}

bool MutterSession::attempt(const QString& refusal)
{
    const std::optional<FramedWindow> window = framedMain();
    if (!window)
        return false;
    const bool beside = refusal == besideRefusal;
    const QPoint at(window->frame.right() - int((beside ? besideTheButtons : onTheTitle) * scale()),
        window->titleBar.center().y());
    QStringList commands = MutterDesktop::pointerTo(at);
    commands << QStringLiteral("click") << QStringLiteral("1");
    if (!beside)
        commands << QStringLiteral("wait") << QStringLiteral("40") << QStringLiteral("click")
                 << QStringLiteral("1");
    return m_mutter.send(commands) && park();
}
