#include "muttersession.h"

#include "pointercommands.h"
#include "polling.h"
#include "scene.h"
#include "testpictures.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <utility>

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
    m_facts.liveFractionalScale = Capability::no(
        QStringLiteral("the virtual monitor offers scales 1, 2 and 3 at its mode"));
    const QString oneMonitor = QStringLiteral("the headless mutter here has one virtual monitor");
    m_facts.modeAndScaleTogether = Capability::no(oneMonitor);
    m_facts.outputOfAnotherScale = Capability::no(oneMonitor);
    m_facts.tracedBuffers = Capability::no(
        QStringLiteral("the sharpness at 1.5 is judged from the detail the screen cast shows"));
    m_facts.stackingTold = Capability::no(QStringLiteral("mutter tells no client the stacking"));
    // The program tells mutter that the box is a modal dialog of the main window (Qt 6.4 does
    // not): mutter centres it across the window, a third of the way down, and gives the focus
    // back to the window once it goes.
    m_facts.errorBoxCentred = Capability::yes();
    // mutter alone draws no window menu (GNOME Shell does): what it was asked is read from its
    // log of the Wayland messages.
    m_facts.windowMenuTold = Capability::yes();
    // Its groups run one at a time, so every row is suite time: the rows that came from the
    // other desktops' suites are left to them.
    m_facts.widerRows
        = Capability::no(QStringLiteral("its groups run one at a time, and the rows from the other "
                                        "desktops' suites are left to them"));
    m_facts.placesFromScreenshots = true;
    m_facts.placementWithNextFrame = true;
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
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
    m_protocolSeen = m_mutter.protocolLog().size();
    m_menuLook.clear(); // a new program's look for its menu is yet to come
    // mutter zooms a new window in from its middle: in the zoom's last frames the window is
    // found a pixel or two narrower and off the place it keeps, so it is taken only once it
    // shows at its full size, in the same place in two looks in a row.
    std::optional<FramedWindow> seen;
    if (launch(
            how, m_mutter.environment(), QStringLiteral("wayland"),
            [&] {
                const std::optional<FramedWindow> before = std::exchange(seen, framedMain());
                return seen && atFullSize(*seen) && before && before->client == seen->client;
            },
            QStringLiteral("mutter"), error))
        return true;
    if (seen) {
        *error
            += QStringLiteral(" (last seen with its client area %1 x %2 device pixels at %3, %4)")
                   .arg(seen->client.width())
                   .arg(seen->client.height())
                   .arg(seen->client.x())
                   .arg(seen->client.y());
    }
    keep(QStringLiteral("screen"), m_mutter.grab());
    return false;
}

bool MutterSession::atFullSize(const FramedWindow& window) const
{
    // Within a device pixel: at a whole scale, and at 1.5 on the monitor of a fractional
    // session, mutter shows the frame as drawn, but a window drawn at another density (Qt 6.4
    // draws at 2 for 1.5) it scales to a pixel either side. The zoom's frames are narrower
    // still. (The height is not measured: it is taken as the client's.)
    return std::abs(window.client.width() - std::lround(Layout::client.width() * scale())) <= 1;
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

std::optional<QPoint> MutterSession::windowMenuAskedAt() const
{
    // libwayland 1.21 names an object wl_seat@5 in the log, 1.23 wl_seat#5; BTN_RIGHT is 273.
    static const QRegularExpression press(
        QStringLiteral(R"(-> wl_pointer[@#]\d+\.button\((\d+), \d+, 273, 1\))"));
    static const QRegularExpression release(
        QStringLiteral(R"(-> wl_pointer[@#]\d+\.button\((\d+), \d+, 273, 0\))"));
    static const QRegularExpression menu(QStringLiteral(
        R"(xdg_toplevel[@#]\d+\.show_window_menu\(wl_seat[@#]\d+, (\d+), (-?\d+), (-?\d+)\))"));
    const QString log = m_mutter.protocolLog().mid(m_protocolSeen);
    std::optional<QPoint> asked;
    QString pressSerial;
    QStringList requestSerials;
    qsizetype from = 0;
    for (auto requests = menu.globalMatch(log); requests.hasNext();) {
        const QRegularExpressionMatch request = requests.next();
        for (auto presses = press.globalMatch(log.mid(from, request.capturedStart() - from));
             presses.hasNext();)
            pressSerial = presses.next().captured(1);
        from = request.capturedStart();
        requestSerials << request.captured(1);
        // Asked for the press that holds the pointer, the grab mutter opens the menu for.
        // The point is the frame's: the window's own starts at the frame's margins.
        if (request.captured(1) == pressSerial)
            asked = QPoint(request.captured(2).toInt() - frameMargins.left(),
                request.captured(3).toInt() - frameMargins.top());
    }
    m_menuLook.clear();
    if (!asked) {
        // What a failed wait reports: which presses and releases the program was sent (once to
        // each pointer it has), and what it asked.
        const auto serials = [&](const QRegularExpression& event) {
            QStringList found;
            for (auto events = event.globalMatch(log); events.hasNext();)
                found << events.next().captured(1);
            return found.join(QLatin1String(", "));
        };
        m_menuLook
            = QStringLiteral("right presses sent with serials [%1], their releases [%2], "
                             "window menus asked for with serials [%3]")
                  .arg(serials(press), serials(release), requestSerials.join(QLatin1String(", ")));
    }
    return asked;
}

QString MutterSession::lastFailure() const
{
    return m_menuLook.isEmpty() ? m_mutter.lastFailure() : m_menuLook;
}

std::optional<FramedWindow> MutterSession::framedAt(QRect frame) const
{
    const QImage screen = m_mutter.grab();
    const std::optional<FramedWindow> main = findFramedWindow(screen, Layout::client, scale());
    if (!main || main->frame == frame)
        return main;
    const std::optional<FramedWindow> other = findOtherWindow(screen, *main, scale());
    if (other && other->frame == frame)
        return other;
    return std::nullopt;
}

QList<TitleButton> MutterSession::titleBarButtons(const DesktopWindow& shown) const
{
    // The main window's or the error box's: the program draws both frames.
    const std::optional<FramedWindow> window = framedAt(shown.frame);
    if (!window) {
        // What the screen showed instead: no window with that frame.
        keep(QStringLiteral("no-window-there"), m_mutter.grab());
        return {};
    }
    const auto at = [&](int fromRight) {
        return QPoint(
            shown.frame.right() - int(fromRight * scale()), window->titleBar.center().y());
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
    if (window->titleButtons > 2)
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
