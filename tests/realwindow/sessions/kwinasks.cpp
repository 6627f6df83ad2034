// What KWin is asked of the program's window: the title bar's buttons as Breeze draws them, the
// ways to maximise or resize it (each refused), closing it, bringing it back from minimised.

#include "kwinsession.h"

#include "testpictures.h"

#include <QHash>

namespace {

const QString titleDoubleClick = QStringLiteral("double-click on the title bar");
const QString compositorCloses = QStringLiteral("the compositor closes it");

// The title bar as drawn, in device pixels: the columns right of the title that hold a
// button's symbol, as runs of columns, each [first, last]. The title is centred, the
// buttons are at the right end.
QList<QPair<int, int>> buttonsRightOfTheTitle(const QImage& titleBar, qreal scale)
{
    // The bar's own colour is the one most of it has; the top and bottom rows may be edges.
    QHash<QRgb, int> counts;
    for (int x = 0; x < titleBar.width(); ++x)
        counts[titleBar.pixel(x, titleBar.height() / 2)]++;
    QRgb bar = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(bar))
            bar = it.key();
    }
    const auto inked = [&](int x) {
        for (int y = int(4 * scale); y < titleBar.height() - int(4 * scale); ++y) {
            const QRgb pixel = titleBar.pixel(x, y);
            if (qAbs(qRed(pixel) - qRed(bar)) + qAbs(qGreen(pixel) - qGreen(bar))
                    + qAbs(qBlue(pixel) - qBlue(bar))
                > 60)
                return true;
        }
        return false;
    };
    // From a little right of the title "Brevanta" to the right end.
    QList<QPair<int, int>> runs;
    const int gap = int(3 * scale);
    for (int x = titleBar.width() / 2 + int(60 * scale); x < titleBar.width(); ++x) {
        if (!inked(x))
            continue;
        if (!runs.isEmpty() && x - runs.last().second <= gap)
            runs.last().second = x;
        else
            runs.append({ x, x });
    }
    // A symbol is some pixels wide; a column or two is the frame's edge.
    runs.removeIf([&](const QPair<int, int>& run) { return run.second - run.first < 4 * scale; });
    return runs;
}

} // namespace

QList<TitleButton> KWinSession::titleBarButtons(const DesktopWindow& main) const
{
    const QRectF bar = QRectF(QPointF(main.frame.topLeft()) / scale(),
        QSizeF(main.frame.width(), main.client.top() - main.frame.top()) / scale());
    const QImage shot = m_kwin.grab(bar);
    QList<TitleButton> buttons;
    const QList<QPair<int, int>> runs = buttonsRightOfTheTitle(shot, scale());
    for (int i = 0; i < runs.size(); ++i) {
        const auto [first, last] = runs[i];
        // Breeze puts minimise before close; anything between would be maximise.
        const TitleButton::Kind kind = i == runs.size() - 1 ? TitleButton::Close
            : i == 0                                        ? TitleButton::Minimise
                                                            : TitleButton::Maximise;
        buttons.append({ kind,
            QPoint(main.frame.left() + (first + last) / 2, main.frame.top() + shot.height() / 2) });
    }
    if (buttons.size() != 2)
        keep(QStringLiteral("title-bar"), shot);
    return buttons;
}

bool KWinSession::restore()
{
    return m_kwin.act(mainView().id,
        QStringLiteral("w.minimized = false; workspace.activeClient !== undefined ? "
                       "(workspace.activeClient = w) : (workspace.activeWindow = w);"));
}

QStringList KWinSession::refusals() const
{
    return { titleDoubleClick, QStringLiteral("the compositor maximises it"),
        QStringLiteral("the compositor resizes it") };
}

bool KWinSession::attempt(const QString& refusal)
{
    const KWinView before = mainView();
    if (refusal == titleDoubleClick) {
        const QPointF title(
            before.frame.left() + 150, (before.frame.top() + before.client.top()) / 2.0);
        return m_kwin.input(KWinDesktop::pointerTo(title)
            + QStringList { QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("wait"),
                QStringLiteral("40"), QStringLiteral("click"), QStringLiteral("1") });
    }
    if (refusal == QStringLiteral("the compositor maximises it"))
        return m_kwin.act(before.id, QStringLiteral("w.setMaximize(true, true);"));
    return m_kwin.act(before.id,
        QStringLiteral("w.frameGeometry = { x: w.frameGeometry.x, y: w.frameGeometry.y, "
                       "width: 900, height: 700 };"));
}

QStringList KWinSession::closings() const
{
    // What the window menu's Close and Alt+F4 do: xdg_toplevel.close.
    return { compositorCloses };
}

bool KWinSession::close(const QString&)
{
    return m_kwin.act(mainView().id, QStringLiteral("w.closeWindow();"));
}

WindowOffers KWinSession::offers() const
{
    WindowOffers offers;
    offers.maximisable = mainView().maximizable;
    offers.detail = QStringLiteral("KWin's maximizable");
    return offers;
}
