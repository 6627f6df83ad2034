#include "decodeahead.h"

#include "builtinpicture.h"
#include "builtinrenderings.h"
#include "decode.h"
#include "pictureerrors.h"
#include "picturesources.h"

#include <QHash>

#include <exception>
#include <memory>
#include <system_error>
#include <utility>

namespace {

// Decodes begun ahead by resource path, until the picture is loaded.
QHash<QString, AheadDecode>& aheadDecodes()
{
    static QHash<QString, AheadDecode> decodes;
    return decodes;
}

} // namespace

void decodeAhead(const std::vector<AheadPicture>& pictures, qreal ratio)
{
    struct Job {
        BuiltInPicture picture;
        QSize deviceSize;
        std::promise<QImage> decoded;
    };
    auto jobs = std::make_shared<std::vector<Job>>();
    std::vector<std::pair<QString, AheadDecode>> begun;
    for (const AheadPicture& ahead : pictures) {
        // The header is read here, not on the decoding thread: the first reader makes this the
        // thread Qt takes for its main thread, and it looks Qt's image format plugins up, which
        // must not happen while QApplication is being made.
        BuiltInPicture picture;
        try {
            picture = builtInPicture(ahead.resourcePath);
        } catch (const Exception&) {
            continue; // its load reports it
        }
        if (!picture.size.isValid())
            continue;
        // Fitted and rounded as TImage fits and rounds the picture it draws.
        const QSize deviceSize
            = deviceSizeOf(drawnRect(picture.size, ahead.box, ahead.mode).size(), ratio);
        // Rendered by the build at this size: nothing is left to decode.
        if (!builtInRendering(ahead.resourcePath, deviceSize).isNull())
            continue;
        // Decoded from the picture that is drawn at that size, as PictureData picks it.
        const QString denser = denserResourcePath(ahead.resourcePath);
        if (!denser.isEmpty() && drawsFromDenser(picture.size, deviceSize)) {
            try {
                picture = builtInPicture(denser);
            } catch (const Exception&) {
                continue;
            }
        }
        Job& job = jobs->emplace_back(Job { std::move(picture), deviceSize, {} });
        begun.emplace_back(
            ahead.resourcePath, AheadDecode { deviceSize, job.decoded.get_future().share() });
    }
    if (jobs->empty())
        return;
    try {
        // Kept until the program ends, which waits for the thread rather than leave it running.
        static std::vector<std::future<void>> threads;
        threads.push_back(std::async(std::launch::async, [jobs] {
            for (Job& job : *jobs) {
                try {
                    job.decoded.set_value(decodeAt(job.picture.encoded, job.picture.inPlace,
                        job.picture.format, job.picture.size, job.deviceSize));
                } catch (...) {
                    job.decoded.set_exception(std::current_exception());
                }
            }
        }));
    } catch (const std::system_error&) {
        return; // no thread to spare: each picture is decoded when it is first drawn
    }
    for (auto& [resourcePath, decode] : begun)
        aheadDecodes().insert(resourcePath, std::move(decode));
}

AheadDecode takeAheadDecode(const QString& resourcePath)
{
    return aheadDecodes().take(resourcePath);
}
