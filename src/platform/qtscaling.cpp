/*
 * Turns environment variables and screen facts into a device pixel ratio. ofProcess() takes the
 * snapshot that the other functions are given, so they can be run on made-up values. The text
 * helpers give nothing for an unset or unreadable value, and each caller then picks its own
 * default. devicePixelRatio() multiplies a global factor, a factor for the first screen and the
 * platform's own ratio, which waylandNativeRatio() can supply. An empty result means the ratio
 * cannot be told, not that it is 1.
 */
#include "qtscaling.h"

#include <QtMath>

#include <cmath>

namespace platform::qtscaling {

namespace {

// Keeps unset apart from set but empty: QT_WAYLAND_FORCE_DPI, for one, counts in
// devicePixelRatio() by its mere presence.
std::optional<QByteArray> variable(const char* name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

// Read as Qt reads a number from its variables: the whole text or nothing.
std::optional<int> integer(const std::optional<QByteArray>& text)
{
    bool ok = false;
    // Base 0 lets the prefix choose the base: "0x10" reads as 16 and "010" as 8. Text such as
    // "1.5" fails as a whole.
    const int value = text ? text->trimmed().toInt(&ok, 0) : 0;
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> real(const std::optional<QByteArray>& text)
{
    bool ok = false;
    const double value = text ? text->toDouble(&ok) : 0;
    return ok ? std::optional(value) : std::nullopt;
}

// Qt 6 passes a screen's factor through unrounded unless asked otherwise, and never goes
// below 1.
qreal rounded(qreal factor, const std::optional<QByteArray>& policy)
{
    // Upper and lower case are alike, and an unset or unknown policy leaves the factor alone. A
    // factor of 1.5 becomes 2 with "round" but 1 with "roundpreferfloor", which goes up only from
    // a fraction of 0.75.
    const QByteArray name = policy.value_or(QByteArray()).toLower();
    if (name == "round")
        factor = qRound(factor);
    else if (name == "ceil")
        factor = qCeil(factor);
    else if (name == "floor")
        factor = qFloor(factor);
    else if (name == "roundpreferfloor")
        factor = factor - qFloor(factor) < 0.75 ? qFloor(factor) : qCeil(factor);
    return qMax(factor, qreal(1));
}

} // namespace

Environment Environment::ofProcess()
{
    // Filled by position: the order must be that of the fields in Environment. They all have one
    // type, so a swapped pair would still compile.
    return {
        variable("QT_QPA_PLATFORM"),
        variable("XDG_SESSION_TYPE"),
        variable("WAYLAND_DISPLAY"),
        variable("QT_SCALE_FACTOR"),
        variable("QT_ENABLE_HIGHDPI_SCALING"),
        variable("QT_SCREEN_SCALE_FACTORS"),
        variable("QT_SCALE_FACTOR_ROUNDING_POLICY"),
        variable("QT_USE_PHYSICAL_DPI"),
        variable("QT_FONT_DPI"),
        variable("QT_WAYLAND_FORCE_DPI"),
        variable("QT_DEVICE_PIXEL_RATIO"),
    };
}

QList<Platform> platformsToTry(const Environment& environment)
{
    // An empty QT_QPA_PLATFORM counts as unset. Otherwise the order and any repeats are kept:
    // "wayland;xcb" gives Wayland, then X11.
    if (environment.platform && !environment.platform->isEmpty()) {
        QList<Platform> named;
        for (const QByteArray& entry : environment.platform->split(';')) {
            const qsizetype colon = entry.indexOf(':');
            const QByteArray name = colon < 0 ? entry : entry.left(colon);
            if (name == "xcb")
                named.append(Platform::X11);
            else if (name.startsWith("wayland"))
                named.append(Platform::Wayland);
            // The offscreen platform's options may set its screen's dpi.
            else if (name == "offscreen" && colon < 0)
                named.append(Platform::Offscreen);
            else
                named.append(Platform::Other);
        }
        return named;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const bool waylandSession
        = (environment.waylandDisplay && !environment.waylandDisplay->isEmpty())
        || environment.sessionType == QByteArray("wayland");
    if (waylandSession)
        return { Platform::Wayland, Platform::X11 };
    return { Platform::X11 };
#else
    return { Platform::Other };
#endif
}

bool argumentsPickThePlatform(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // Either option counts with one dash or two, and only when it is the whole argument.
        for (const char* option : { "-platform", "-display" }) {
            if (argument == option || argument == QByteArray("-") + option)
                return true;
        }
    }
    return false;
}

int xftDpi(const QByteArray& resources)
{
    int dpi = 0;
    for (const QByteArray& line : resources.split('\n')) {
        // The tab is part of the match. A later line that is no whole number leaves the earlier
        // value standing: 96, then 144, then "abc" gives 144.
        static const QByteArray name("Xft.dpi:\t");
        if (!line.startsWith(name))
            continue;
        bool ok = false;
        const int value = line.mid(name.size()).toInt(&ok);
        if (ok)
            dpi = value;
    }
    return dpi > 0 ? dpi : 0;
}

std::optional<qreal> devicePixelRatio(
    const Environment& environment, int logicalDpi, qreal nativeRatio)
{
    // Where Qt would measure the screen or look at it by name, it is not known here.
    if (integer(environment.usePhysicalDpi).value_or(0) > 0 || environment.waylandForceDpi
        || environment.legacyDevicePixelRatio)
        return std::nullopt;

    qreal global = 1;
    // Text that is no number is ignored and the factor stays 1, while zero or a negative number
    // gives up on an answer.
    if (const std::optional<double> factor = real(environment.scaleFactor)) {
        if (*factor <= 0)
            return std::nullopt;
        global = *factor;
    }

    // The first screen's own factor, given by position, takes the place of the one Qt works
    // out from the dpi.
    if (environment.screenScaleFactors) {
        // Splitting an empty text still gives one empty entry, so there is a first one to take. An
        // empty first entry, as in ";2", falls through to the dpi below.
        const QByteArray first = environment.screenScaleFactors->split(';').constFirst();
        if (first.contains('='))
            return std::nullopt;
        if (const std::optional<double> factor = real(first); factor && *factor > 0)
            return global * *factor * nativeRatio;
        if (!first.isEmpty())
            return std::nullopt;
    }

    qreal screen = 1;
    // Unset or unreadable counts as on. With scaling off the screen's factor stays 1, whatever the
    // dpi.
    if (integer(environment.enableHighDpiScaling).value_or(1) > 0) {
        const int fontDpi = integer(environment.fontDpi).value_or(0);
        // A positive QT_FONT_DPI replaces the screen's dpi. With 144 the factor is 144 / 96 = 1.5,
        // and QT_SCALE_FACTOR=2 on top makes 3 where the platform scales nothing itself.
        const int dpi = fontDpi > 0 ? fontDpi : logicalDpi;
        screen = rounded(qreal(dpi) / 96, environment.roundingPolicy);
    }
    return global * screen * nativeRatio;
}

std::optional<qreal> devicePixelRatioSetByEnvironment(const Environment& environment)
{
    const bool screenFactorGiven = environment.screenScaleFactors
        && real(environment.screenScaleFactors->split(';').constFirst()).value_or(0) > 0;
    if (!screenFactorGiven && integer(environment.enableHighDpiScaling).value_or(1) > 0)
        return std::nullopt;
    // The 96 has no effect on the result: either the screen's factor is used before the dpi is
    // looked at, or scaling is off. The answer may still be empty, as with QT_USE_PHYSICAL_DPI=1.
    return devicePixelRatio(environment, 96);
}

std::optional<qreal> waylandNativeRatio(
    const QList<WaylandOutput>& outputs, bool fractionalScaleUsed)
{
    std::optional<qreal> agreed;
    for (const WaylandOutput& output : outputs) {
        qreal ratio = output.scale;
        if (fractionalScaleUsed) {
            // The compositor's preferred scale is the output's pixels over its logical size,
            // told in 120ths.
            if (output.logicalSize.isEmpty() || output.modePixels.isEmpty())
                return std::nullopt;
            // The logical size is in whole pixels, so the quotient can be slightly off: 1920 /
            // 1097 is about 1.7502, times 120 about 210.03, which rounds to 210 and gives exactly
            // 1.75.
            const qreal wide = qreal(output.modePixels.width()) / output.logicalSize.width();
            ratio = std::round(wide * 120) / 120;
        }
        if (agreed && !qFuzzyCompare(*agreed, ratio))
            return std::nullopt;
        agreed = ratio;
    }
    // Still empty when there were no outputs.
    return agreed;
}

} // namespace platform::qtscaling
