#include "platform.h"
#include "qtscaling.h"
#include "waylandsession_linux.h"

#include <QDir>
#include <QLibraryInfo>
#include <QVersionNumber>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

using namespace qtscaling;

// The resources of the X server named by DISPLAY, as Qt's xcb platform reads them from the
// root window of the display's screen; nothing when there is no server to connect to. One
// connection of its own and one round trip, besides the connection's set-up.
std::optional<QByteArray> xResources()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> closer(
        connection, xcb_disconnect);
    if (xcb_connection_has_error(connection))
        return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return std::nullopt;
    QByteArray resources;
    for (;;) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection,
                xcb_get_property(connection, 0, screens.data->root, XCB_ATOM_RESOURCE_MANAGER,
                    XCB_ATOM_STRING, uint32_t(resources.size() / 4), 16384),
                nullptr),
            std::free);
        if (!reply || reply->format != 8 || reply->type != XCB_ATOM_STRING)
            break;
        resources.append(static_cast<const char*>(xcb_get_property_value(reply.get())),
            xcb_get_property_value_length(reply.get()));
        if (reply->bytes_after == 0)
            break;
    }
    return resources;
}

// Whether Qt has its Wayland platform where it looks for its plugins first; without it, Qt
// goes on to the next platform.
bool qtHasWaylandPlugin()
{
    const QDir platforms(
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1String("/platforms"));
    return !platforms.entryList({ QStringLiteral("libqwayland*") }, QDir::Files).isEmpty();
}

std::optional<qreal> waylandDensity(const Environment& environment, const WaylandSession& session)
{
    // Qt 6.5 and later draw at the fractional scale where the compositor offers one.
    const bool fractional
        = session.offersFractionalScales() && QLibraryInfo::version() >= QVersionNumber(6, 5);
    const std::optional<qreal> native = waylandNativeRatio(session.outputs(), fractional);
    if (!native)
        return std::nullopt;
    return devicePixelRatio(environment, 96, *native);
}

} // namespace

std::optional<qreal> firstWindowDensity(int argc, const char* const* argv)
{
    if (argumentsPickThePlatform(argc, argv))
        return std::nullopt;
    const Environment environment = Environment::ofProcess();
    const QList<Platform> platforms = platformsToTry(environment);
    const bool named = environment.platform && !environment.platform->isEmpty();
    // The first platform that would start answers, as Qt takes the first that starts.
    for (const Platform platform : platforms) {
        switch (platform) {
        case Platform::X11:
            if (const std::optional<QByteArray> resources = xResources()) {
                const int dpi = xftDpi(*resources);
                return devicePixelRatio(environment, dpi > 0 ? dpi : 96);
            }
            break;
        case Platform::Wayland:
            if (!named && !qtHasWaylandPlugin())
                break;
            if (const WaylandSession* session = WaylandSession::instance())
                return waylandDensity(environment, *session);
            break;
        case Platform::Offscreen:
            return devicePixelRatio(environment, 96);
        case Platform::Other:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace platform
