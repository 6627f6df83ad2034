// What the window manager is asked of the program's window under X11, and what it was told:
// the ways to maximise or resize it (each refused), to close it, and its hints.

#include "x11session.h"

#include <QRegularExpression>

namespace {

// These texts are keys as well as labels: refusals() and closings() hand them out, and attempt()
// and close() pick the action by comparing with them.
const QString maximiseButton = QStringLiteral("maximise button of the title bar");
const QString titleDoubleClick = QStringLiteral("double-click on the title bar");
const QString stateRequest = QStringLiteral("_NET_WM_STATE maximise request");
const QString resizeRequest = QStringLiteral("resize request");
const QString moveResizeRequest = QStringLiteral("move and resize request");
const QString altDrag = QStringLiteral("alt + right-button drag (openbox's resize)");

const QString altF4 = QStringLiteral("Alt+F4");
const QString closeRequest = QStringLiteral("_NET_CLOSE_WINDOW request");

// Reads a size out of the hints' text: "minimum size: 640 by 480" gives 640 x 480. Without a match
// the result is nullopt, which keeps a missing hint distinct from a size of zero.
std::optional<QSize> hinted(const QString& hints, const QString& which)
{
    const QRegularExpression size(which + QStringLiteral(R"(: (\d+) by (\d+))"));
    const QRegularExpressionMatch match = size.match(hints);
    if (!match.hasMatch())
        return std::nullopt;
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

} // namespace

QStringList X11Session::refusals() const
{
    return { maximiseButton, titleDoubleClick, stateRequest, resizeRequest, moveResizeRequest,
        altDrag };
}

// Returns whether the request went out, not what became of it, so the window's size has to be
// checked separately. A text that matches no case leaves sent false.
bool X11Session::attempt(const QString& refusal)
{
    const QString id = QString::number(m_window);
    const QRect client = m_x->geometry(m_window);
    const QMargins frame = m_x->frameExtents(m_window);
    // The margins grow the client area to the whole framed window: a client of 800 x 600 at (100,
    // 120) with margins of 1 left, 20 top, 1 right and 5 bottom gives 802 x 625 at (99, 100).
    const QRect outer = client.marginsAdded(frame);
    auto at = &XDesktop::pointerTo;
    bool sent = false;
    if (refusal == maximiseButton) {
        // With the numbers above, right() is 99 + 802 - 1 = 900, so the click lands at (874, 110).
        // The offsets depend on where the title bar draws its button.
        sent = m_x->xdotool(at(QPoint(outer.right() - 26, outer.top() + 10))
            + QStringList { QStringLiteral("click"), QStringLiteral("1") });
    } else if (refusal == titleDoubleClick) {
        // Halfway down the title bar, at (299, 110) in the same example, with 40 ms between the
        // clicks so that they count as one double-click.
        sent = m_x->xdotool(at(QPoint(outer.left() + 200, outer.top() + frame.top() / 2))
            + QStringList { QStringLiteral("click"), QStringLiteral("--repeat"),
                QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("40"),
                QStringLiteral("1") });
    } else if (refusal == stateRequest) {
        m_x->run(QStringLiteral("wmctrl"),
            { QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-b"),
                QStringLiteral("add,maximized_vert,maximized_horz") },
            &sent);
    } else if (refusal == resizeRequest) {
        sent = m_x->xdotool(
            { QStringLiteral("windowsize"), id, QStringLiteral("900"), QStringLiteral("700") });
    } else if (refusal == moveResizeRequest) {
        // The numbers are gravity, x, y, width and height; -1 keeps a value, so the position stays
        // and 1000 x 800 is asked for.
        m_x->run(QStringLiteral("wmctrl"),
            { QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-e"),
                QStringLiteral("0,-1,-1,1000,800") },
            &sent);
    } else if (refusal == altDrag) {
        // Step by step: openbox starts resizing once it has handled the press, and only moves
        // that come after that resize the window.
        const QPoint from = client.topLeft() + QPoint(690, 510);
        sent = m_x->xdotool(at(from)
                   + QStringList { QStringLiteral("keydown"), QStringLiteral("alt"),
                       QStringLiteral("mousedown"), QStringLiteral("3") })
            && m_x->windowManagerRoundTrip(m_window) && m_x->xdotool(at(from + QPoint(80, 60)))
            && m_x->windowManagerRoundTrip(m_window) && m_x->xdotool(at(from + QPoint(160, 120)))
            && m_x->windowManagerRoundTrip(m_window)
            && m_x->xdotool({ QStringLiteral("mouseup"), QStringLiteral("3"),
                QStringLiteral("keyup"), QStringLiteral("alt") });
    }
    // The round trip comes last so that the window manager has dealt with the request before the
    // outcome is looked at; it is skipped where nothing was sent.
    return sent && m_x->windowManagerRoundTrip(m_window);
}

QStringList X11Session::closings() const
{
    return { altF4, closeRequest };
}

bool X11Session::close(const QString& closing)
{
    const QString id = QString::number(m_window);
    if (closing == altF4) {
        // The key goes to the window with the focus, so the program's window is activated first,
        // and --sync holds the key back until it is.
        return m_x->xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), id,
            QStringLiteral("key"), QStringLiteral("alt+F4") });
    }
    bool sent = false;
    if (closing == closeRequest)
        m_x->run(
            QStringLiteral("wmctrl"), { QStringLiteral("-i"), QStringLiteral("-c"), id }, &sent);
    return sent;
}

WindowOffers X11Session::offers() const
{
    WindowOffers offers;
    const QMap<QString, QString> props = m_x->properties(m_window,
        { QStringLiteral("_NET_WM_NAME"), QStringLiteral("WM_NORMAL_HINTS"),
            QStringLiteral("_MOTIF_WM_HINTS"), QStringLiteral("_NET_WM_ALLOWED_ACTIONS") });
    const QString hints = props.value(QStringLiteral("WM_NORMAL_HINTS"));
    offers.minimumSize = hinted(hints, QStringLiteral("minimum size"));
    offers.maximumSize = hinted(hints, QStringLiteral("maximum size"));
    offers.told.append({ QStringLiteral("_NET_WM_NAME is \"Brevanta\": ")
            + props.value(QStringLiteral("_NET_WM_NAME")),
        props.value(QStringLiteral("_NET_WM_NAME")) == QStringLiteral("\"Brevanta\"") });

    // Motif hints: flags, functions, decorations. No maximise function or button.
    const QString motifText = props.value(QStringLiteral("_MOTIF_WM_HINTS"));
    const QList<quint32> motif = numbersIn(motifText);
    constexpr quint32 functionsGiven = 1, decorationsGiven = 2, all = 1;
    constexpr quint32 maximiseFunction = 0x10, maximiseButton = 0x40;
    // Guards the reads of motif[0] to motif[2] below; a missing or short property adds one failed
    // entry instead.
    const bool complete = motif.size() >= 3;
    offers.told.append({ QStringLiteral("Motif hints given: ") + motifText, complete });
    if (complete) {
        offers.told.append(
            { QStringLiteral("Motif functions given"), bool(motif[0] & functionsGiven) });
        // With the "all" bit set, Motif takes the other bits as what to leave out, so a clear
        // maximise bit means "not offered" only while "all" is clear too. Functions of 0x2c pass;
        // 0x3c contains 0x10 and does not.
        offers.told.append({ QStringLiteral("no Motif maximise function"),
            !(motif[1] & all) && !(motif[1] & maximiseFunction) });
        offers.told.append(
            { QStringLiteral("Motif decorations given"), bool(motif[0] & decorationsGiven) });
        offers.told.append({ QStringLiteral("no Motif maximise button"),
            !(motif[2] & all) && !(motif[2] & maximiseButton) });
    }

    // What the window manager concluded from them.
    const QString allowed = props.value(QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
    offers.detail = QStringLiteral("allowed actions: ") + allowed;
    offers.closable = allowed.contains(QStringLiteral("_NET_WM_ACTION_CLOSE"));
    offers.minimisable = allowed.contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE"));
    offers.told.append({ QStringLiteral("_NET_WM_ACTION_MOVE allowed"),
        allowed.contains(QStringLiteral("_NET_WM_ACTION_MOVE")) });
    offers.resizable = allowed.contains(QStringLiteral("_NET_WM_ACTION_RESIZE"));
    offers.maximisable = allowed.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ"))
        || allowed.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_VERT"));

    // The program's icon at every size built into it, given once the first frame is up.
    const QString iconProperty = QStringLiteral("_NET_WM_ICON");
    QString icon;
    // The 128 pixel icon is the sign that the icons have arrived. After a timeout the last text
    // read is kept, so the sizes in it are still listed.
    waitUntil(
        [&] {
            icon = m_x->properties(m_window, { iconProperty }).value(iconProperty);
            return icon.contains(QStringLiteral("Icon (128 x 128)"));
        },
        5000);
    // The \1 repeats the width, so only square icons count: "Icon (48 x 48)" gives 48.
    static const QRegularExpression size(QStringLiteral(R"(Icon \((\d+) x \1\))"));
    for (const QRegularExpressionMatch& match : size.globalMatch(icon))
        offers.iconSizes << match.captured(1).toInt();
    // A real frame with a title bar.
    const QMargins frame = m_x->frameExtents(m_window);
    // A title bar makes the top margin larger than the bottom one, such as 20 against 5; with no
    // frame both are 0 and the check fails.
    offers.told.append({ QStringLiteral("a frame with a title bar"),
        frame.top() > frame.bottom() && frame.left() >= 0 && frame.right() >= 0 });
    return offers;
}
