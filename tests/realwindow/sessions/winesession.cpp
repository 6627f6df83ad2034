#include "winesession.h"

#include "polling.h"

#include <QProcess>

#include <cmath>

namespace {

constexpr int wineSeconds = 60;

} // namespace

WineSession::WineSession()
{
    m_facts.name = QStringLiteral("Wine (openbox)");
    m_facts.errorBoxTitle = QStringLiteral("Brevanta"); // Brevanta.exe
    // Windows' display scales of 150 % and 200 %; 100 % is the start of every other check.
    m_facts.densitiesToStartAt = { 1.5, 2.0 };
    const QString perProgram = QStringLiteral(
        "Wine reads the display scale (LogPixels) as the program starts: it comes with the start");
    m_facts.liveScaleChange = Capability::no(perProgram);
    m_facts.modeAndScaleTogether = Capability::no(perProgram);
    m_facts.outputOfAnotherScale = Capability::no(perProgram);
    m_facts.tracedBuffers = Capability::no(perProgram);
    // Measured under Wine 10: the box's centre 11 px left of the board's, 20 px above it.
    m_facts.errorBoxCentred = Capability::no(QStringLiteral(
        "Qt for Windows centres the box by the frames Windows would draw, and under Wine openbox "
        "draws them"));
}

WineSession::~WineSession()
{
    stopProgram();
    if (m_prefix) {
        // Whatever Wine still runs in the prefix (its services, its desktop process) ends here.
        QProcess::execute(QStringLiteral("env"),
            { QStringLiteral("WINEPREFIX=") + m_prefix->path(), QStringLiteral("wineserver"),
                QStringLiteral("-k") });
    }
}

QProcessEnvironment WineSession::wineEnvironment() const
{
    QProcessEnvironment environment = x().environment();
    environment.insert(QStringLiteral("WINEPREFIX"), m_prefix->path());
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // Wine writes file names and reads its command line in the locale's encoding.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // No installers of Wine's .NET and browser, and no desktop entries written for shortcuts.
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"),
        QStringLiteral("mscoree,mshtml=;winemenubuilder.exe=d"));
    return environment;
}

bool WineSession::runWine(const QStringList& arguments, QString* error) const
{
    QProcess wine;
    wine.setProcessEnvironment(wineEnvironment());
    wine.setProcessChannelMode(QProcess::MergedChannels);
    wine.start(arguments.first(), arguments.mid(1));
    if (!wine.waitForFinished(wineSeconds * 1000) || wine.exitStatus() != QProcess::NormalExit
        || wine.exitCode() != 0) {
        wine.kill();
        wine.waitForFinished();
        *error = QStringLiteral("%1 failed: %2")
                     .arg(arguments.join(QLatin1Char(' ')), QString::fromUtf8(wine.readAll()));
        return false;
    }
    return true;
}

bool WineSession::start(qreal scale, QString* error)
{
    if (!X11Session::start(scale, error))
        return false;
    m_prefix = std::make_unique<QTemporaryDir>();
    return m_prefix->isValid()
        && runWine({ QStringLiteral(BREVANTA_WINE_PREFIX), m_prefix->path() }, error);
}

bool WineSession::prepareStart(const ProgramStart& how, QString* program, QStringList* arguments,
    QProcessEnvironment* environment, QString* error)
{
    // Windows' display scale, as the display settings keep it for the user. Wine 10 reads it
    // when the prefix's server starts, so the server of the last start is ended first and the
    // value saved before the program starts a new one, as Windows asks to sign in again.
    const int logPixels = int(std::lround(96 * (how.density > 0 ? how.density : 1)));
    QProcess ending;
    ending.setProcessEnvironment(wineEnvironment());
    ending.start(QStringLiteral("wineserver"), { QStringLiteral("-k") });
    ending.waitForFinished(wineSeconds * 1000);
    if (!runWine({ QStringLiteral("wine"), QStringLiteral("reg"), QStringLiteral("add"),
                     QStringLiteral("HKCU\\Control Panel\\Desktop"), QStringLiteral("/v"),
                     QStringLiteral("LogPixels"), QStringLiteral("/t"), QStringLiteral("REG_DWORD"),
                     QStringLiteral("/d"), QString::number(logPixels), QStringLiteral("/f") },
            error)
        || !runWine({ QStringLiteral("wineserver"), QStringLiteral("-w") }, error))
        return false;
    const QProcessEnvironment wine = wineEnvironment();
    for (const QString& name : wine.keys())
        environment->insert(name, wine.value(name));
    *program = QStringLiteral("wine");
    *arguments = { QStringLiteral(BREVANTA_WINDOWS_PROGRAM) };
    return true;
}

QMargins WineSession::frameTheProgramKnows() const
{
    // Windows counts a frame of its own metrics around the client area (Form1.Width and Height
    // take it in), which Wine keeps although openbox draws the frame that shows.
    QProcess frame;
    frame.setProcessEnvironment(wineEnvironment());
    frame.start(QStringLiteral("wine"), { QStringLiteral(BREVANTA_WINDOW_FRAME), mainTitle() });
    if (!frame.waitForFinished(wineSeconds * 1000) || frame.exitCode() != 0)
        return {};
    const QList<QByteArray> numbers = frame.readAllStandardOutput().simplified().split(' ');
    if (numbers.size() != 4)
        return {};
    const auto logical = [&](int i) { return int(std::lround(numbers[i].toInt() / density())); };
    return { logical(0), logical(1), logical(2), logical(3) };
}

WindowOffers WineSession::offers() const
{
    // Wine gives the window manager the two icons Windows keeps for a window, its small and big
    // one (16 and 32 pixels at 100 %), not every size the program carries.
    WindowOffers offered = X11Session::offers();
    const QList<int> sizes = offered.iconSizes;
    offered.iconSizes.clear();
    QStringList read;
    for (const int size : sizes)
        read << QString::number(size);
    offered.told.append({ QStringLiteral("Wine offers the window's small and big icon (read: %1)")
                              .arg(read.join(QLatin1Char(' '))),
        sizes.contains(16) && sizes.contains(32) });
    return offered;
}

bool WineSession::restore()
{
    // Wine 10 shows a minimised window again when asked to activate it, but takes the focus
    // only when asked again once it shows (Wine 8 does both at once).
    if (!X11Session::restore())
        return false;
    const std::optional<DesktopWindow> shown = mainWindow();
    if (shown && shown->active)
        return true;
    waitUntil(
        [&] {
            const std::optional<DesktopWindow> now = mainWindow();
            return now && !now->minimised;
        },
        5000);
    return X11Session::restore();
}
