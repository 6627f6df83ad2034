/*
 * Keeps one process-wide list of weak references to decoded pictures, keyed by format and SHA-256
 * digest. A caller asks find first and, on a miss, decodes and hands the result to remember; the
 * list itself keeps no picture alive.
 */
#include "decodedfiles.h"

#include <QCryptographicHash>

#include <vector>

namespace decodedfiles {

namespace {

struct DecodedFile {
    QByteArray format;
    QByteArray digest;
    std::weak_ptr<const PictureData> data;
};

std::vector<DecodedFile>& decodedFiles()
{
    static std::vector<DecodedFile> files;
    return files;
}

} // namespace

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

std::shared_ptr<const PictureData> find(const QByteArray& format, const QByteArray& digest)
{
    for (const DecodedFile& file : decodedFiles()) {
        if (file.format == format && file.digest == digest)
            return file.data.lock();
    }
    return nullptr;
}

void remember(
    const QByteArray& format, const QByteArray& digest, std::shared_ptr<const PictureData> data)
{
    std::vector<DecodedFile>& files = decodedFiles();
    // Clears expired entries and any with the same key, so find's first match is the only one.
    std::erase_if(files, [&](const DecodedFile& file) {
        return file.data.expired() || (file.format == format && file.digest == digest);
    });
    files.push_back({ format, digest, data });
}

} // namespace decodedfiles
