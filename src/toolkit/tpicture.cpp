#include "tpicture.h"

#include "exceptions.h"
#include "jpegbands.h"
#include "picturesources.h"
#include "pngchunks.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QResource>
#include <QScreen>
#include <QThread>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <future>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Hands back to the system the whole memory pages within [begin, end) of bytes read in place
// from the executable: they are read from the file again should they ever be needed. Bytes
// anywhere else (a resource registered from the heap) are left alone, as they would be lost.
void releasePages(const char* begin, const char* end)
{
    Dl_info image {};
    if (begin == end || !dladdr(begin, &image))
        return;
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(end) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

// Reads encoded bytes built into the executable and hands back the pages it has read past,
// so that a large photograph is never resident whole in its encoded form beside its decode.
class InPlaceReader : public QIODevice {
public:
    explicit InPlaceReader(const QByteArray& bytes)
        : m_bytes(bytes)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~InPlaceReader() override { releasePages(m_bytes.constBegin(), m_bytes.constEnd()); }

    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        const qint64 count = std::clamp<qint64>(m_bytes.size() - at, 0, maxSize);
        std::memcpy(data, m_bytes.constData() + at, size_t(count));
        // The pages just behind stay, as a decoder may step back a little; any page handed
        // back is read from the file again if it is needed.
        constexpr qint64 stepBack = 64 * 1024;
        if (at - stepBack > m_releasedTo) {
            releasePages(m_bytes.constData() + m_releasedTo, m_bytes.constData() + at - stepBack);
            m_releasedTo = at - stepBack;
        }
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    qint64 m_releasedTo = 0;
};

// Only the reader of the picture class named by the extension may read the picture.
QImageReader& configured(QImageReader& reader)
{
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    return reader;
}

// The scale, in eighths, at which Qt's JPEG reader has libjpeg decode a picture of this size
// that is to be read at the device size: the smallest that is no smaller than asked.
int jpegDecodeEighths(QSize size, QSize deviceSize)
{
    const double factor = std::min(
        double(size.width()) / deviceSize.width(), double(size.height()) / deviceSize.height());
    return std::clamp(int(std::ceil(8 / factor)), 1, 8);
}

// Decodes a large JPEG with restart markers at its row starts in bands of rows side by side,
// straight into one image, and then scales it as Qt's reader would. A null image when the
// picture cannot be decoded so, to be decoded whole instead.
QImage decodeInBands(const QByteArray& encoded, bool readInPlace, QSize size, QSize deviceSize)
{
    const int eighths = jpegDecodeEighths(size, deviceSize);
    // The cores this process may run on.
    const int cores = QThread::idealThreadCount();
    // At full size libjpeg smooths colour across the rows of neighbouring MCUs, so bands would
    // not match at their edges; below it every block decodes on its own.
    if (eighths >= 8 || cores < 2 || size.width() * eighths % 8 != 0)
        return QImage();
    const std::vector<JpegBand> bands = splitJpegIntoBands(encoded, std::min(cores, 4));
    if (bands.size() < 2)
        return QImage();
    for (const JpegBand& band : bands) {
        if (band.top * eighths % 8 != 0 || band.height * eighths % 8 != 0)
            return QImage();
    }

    QImage decoded(size * eighths / 8, QImage::Format_RGB32);
    if (decoded.isNull())
        return QImage();
    uchar* const pixels = decoded.bits();
    const qsizetype rowBytes = decoded.bytesPerLine();
    auto decodeBand = [&](const JpegBand& band) {
        JpegBandReader device(encoded, band, readInPlace ? releasePages : nullptr);
        QImageReader reader(&device, "jpeg");
        configured(reader);
        const int top = band.top * eighths / 8;
        const int rows = band.height * eighths / 8;
        reader.setScaledSize(QSize(decoded.width(), rows));
        // The band decodes straight into its rows of the whole image.
        QImage rowsOfBand(
            pixels + top * rowBytes, decoded.width(), rows, rowBytes, QImage::Format_RGB32);
        return reader.read(&rowsOfBand) && rowsOfBand.constBits() == pixels + top * rowBytes
            && rowsOfBand.size() == QSize(decoded.width(), rows);
    };
    std::vector<std::future<bool>> others;
    bool decodedAll = true;
    for (size_t b = 1; b < bands.size(); ++b) {
        try {
            others.push_back(std::async(std::launch::async, decodeBand, std::cref(bands[b])));
        } catch (const std::system_error&) {
            decodedAll = decodeBand(bands[b]) && decodedAll; // no thread to spare: here, then
        }
    }
    decodedAll = decodeBand(bands.front()) && decodedAll;
    for (auto& other : others)
        decodedAll = other.get() && decodedAll;
    if (!decodedAll)
        return QImage();
    if (decoded.size() == deviceSize)
        return decoded;
    return decoded.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Decodes a picture at the given size. A large photograph is decoded straight at the size it
// is drawn: the JPEG reader scales in the decoder and never holds the whole picture.
QImage decodeAt(const QByteArray& encoded, bool readInPlace, const QByteArray& format, QSize size,
    QSize deviceSize)
{
    if (format == "jpeg" && deviceSize != size) {
        QImage image = decodeInBands(encoded, readInPlace, size, deviceSize);
        if (!image.isNull())
            return image;
    }
    std::unique_ptr<QIODevice> device;
    if (readInPlace) {
        device = std::make_unique<InPlaceReader>(encoded);
    } else {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(encoded);
        device = std::move(buffer);
    }
    QImageReader reader(device.get(), format);
    if (deviceSize != size)
        reader.setScaledSize(deviceSize);
    return reader.read();
}

// A decode begun on a thread of its own before the picture was first drawn.
struct AheadDecode {
    QSize deviceSize;
    std::shared_future<QImage> image;
};

// Read the first time a picture is drawn from its rendering at twice the resolution.
std::shared_ptr<PictureData> builtInPictureData(const QString& resourcePath);

} // namespace

// One decoded picture with the renderings made from it. Immutable as far as its users can
// tell: the decode and the scaled copies are made on first use and then kept.
class PictureData {
public:
    PictureData(QByteArray encoded, QByteArray format, QSize size, bool alpha, QImage image)
        : encoded(std::move(encoded))
        , format(std::move(format))
        , size(size)
        , alpha(alpha)
        , m_image(std::move(image))
    {
    }

    QPixmap rendered(QSize deviceSize) const
    {
        if (!m_denserPath.isEmpty() && drawsFromDenser(size, deviceSize)) {
            if (const PictureData* denser = denserData())
                return denser->rendered(deviceSize);
        }
        for (const auto& [cachedSize, pixmap] : m_renderings) {
            if (cachedSize == deviceSize)
                return pixmap;
        }
        QPixmap pixmap = QPixmap::fromImage(scaledImage(deviceSize));
        // A control is seldom drawn at more than a couple of sizes (one per screen density).
        if (m_renderings.size() >= 4)
            m_renderings.erase(m_renderings.begin());
        m_renderings.emplace_back(deviceSize, pixmap);
        return pixmap;
    }

    // Takes over a decode begun ahead, used if the picture is first drawn at its size.
    void adopt(AheadDecode ahead) { m_ahead = std::move(ahead); }
    // The encoded bytes are built into the executable and read in place.
    void markReadInPlace() { m_readInPlace = true; }
    // The built-in picture at twice the resolution, drawn from at device sizes larger than this
    // one. Not read until it is first drawn, unless it comes already loaded (with a decode
    // begun ahead).
    void addDenser(QString resourcePath, std::shared_ptr<const PictureData> loaded)
    {
        m_denserPath = std::move(resourcePath);
        m_denser = std::move(loaded);
    }

    const QByteArray encoded;
    const QByteArray format;
    const QSize size;
    const bool alpha;

private:
    const PictureData* denserData() const
    {
        if (!m_denser) {
            try {
                m_denser = builtInPictureData(m_denserPath);
            } catch (const Exception&) {
                m_denserPath.clear(); // drawn from this picture instead
            }
        }
        return m_denser.get();
    }

    QImage scaledImage(QSize deviceSize) const
    {
        if (m_ahead.image.valid()) {
            // Waits for the decode begun ahead; at any other size its result goes unused.
            const AheadDecode ahead = std::exchange(m_ahead, AheadDecode());
            if (ahead.deviceSize == deviceSize && ahead.image.get().size() == deviceSize)
                return ahead.image.get();
        }
        if (m_image.isNull() && !encoded.isEmpty()) {
            QImage image = decodeAt(encoded, m_readInPlace, format, size, deviceSize);
            if (image.size() == deviceSize)
                return image;
            m_image = image;
        }
        if (m_image.size() == deviceSize || m_image.isNull())
            return m_image;
        return m_image.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    mutable QImage m_image;
    mutable AheadDecode m_ahead;
    bool m_readInPlace = false;
    mutable QString m_denserPath;
    mutable std::shared_ptr<const PictureData> m_denser;
    mutable std::vector<std::pair<QSize, QPixmap>> m_renderings;
};

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void cannotOpen(const QString& path, const QString& reason)
{
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

// Reads a whole regular file. Folders, pipes and devices are refused before anything is read
// from them, so that a pipe cannot block the program.
QByteArray readRegularFile(const QString& path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A socket cannot be opened at all; say what it is rather than "no such device".
        const int error = errno;
        struct stat info { };
        if (::stat(nativePath.constData(), &info) == 0 && !S_ISREG(info.st_mode)
            && !S_ISDIR(info.st_mode))
            cannotOpen(path, QStringLiteral("It is not a regular file"));
        cannotOpen(path, systemReason(error));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };

    struct stat info { };
    if (::fstat(fd, &info) != 0)
        cannotOpen(path, systemReason(errno));
    if (S_ISDIR(info.st_mode))
        cannotOpen(path, systemReason(EISDIR));
    if (!S_ISREG(info.st_mode))
        cannotOpen(path, QStringLiteral("It is not a regular file"));
    if (info.st_size > TPicture::maxFileBytes)
        cannotOpen(
            path, QStringLiteral("It is larger than %1 MiB").arg(TPicture::maxFileBytes >> 20));

    QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            cannotOpen(path, systemReason(errno));
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

// Every turn reads its file again, but a file with the same content as one loaded before
// shares that decoded picture for as long as anything shows it: a board of ten thousand
// turned walls holds each picture once, not once per wall.
struct LoadedFile {
    QByteArray format;
    QByteArray digest;
    std::weak_ptr<const PictureData> data;
};

std::vector<LoadedFile>& loadedFiles()
{
    static std::vector<LoadedFile> files; // used by the GUI thread only
    return files;
}

QByteArray contentDigest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

std::shared_ptr<const PictureData> alreadyLoaded(const QByteArray& format, const QByteArray& digest)
{
    for (const LoadedFile& file : loadedFiles()) {
        if (file.format == format && file.digest == digest)
            return file.data.lock();
    }
    return nullptr;
}

void rememberLoaded(
    const QByteArray& format, const QByteArray& digest, std::shared_ptr<const PictureData> data)
{
    std::vector<LoadedFile>& files = loadedFiles();
    std::erase_if(files, [&](const LoadedFile& file) {
        return file.data.expired() || (file.format == format && file.digest == digest);
    });
    files.push_back({ format, digest, data });
}

} // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

QByteArray TPicture::pictureClassFor(const QString& extension)
{
    static const QHash<QString, QByteArray> classes {
        { QStringLiteral("png"), QByteArrayLiteral("png") },
        { QStringLiteral("jpeg"), QByteArrayLiteral("jpeg") },
        { QStringLiteral("jpg"), QByteArrayLiteral("jpeg") },
    };
    return classes.value(extension.toLower());
}

void TPicture::loadFromFile(const QString& fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    const QString extension = QFileInfo(fileName).suffix();
    const QByteArray format = pictureClassFor(extension);
    if (format.isEmpty()) {
        throw EInvalidGraphic(QStringLiteral("Cannot load picture \"%1\": unknown picture file "
                                             "extension (.%2)")
                                  .arg(path, extension));
    }

    QByteArray bytes = readRegularFile(path);
    const QString kind = QString::fromLatin1(format).toUpper();
    auto invalid = [&](const QString& reason) {
        return EInvalidGraphic(
            QStringLiteral("Cannot load picture \"%1\": it is not a valid %2 picture (%3)")
                .arg(path, kind, reason));
    };

    if (bytes.isEmpty())
        throw invalid(QStringLiteral("the file is empty"));
    const QByteArray digest = contentDigest(bytes);
    if (auto shared = alreadyLoaded(format, digest)) {
        setData(std::move(shared));
        return;
    }
    const std::optional<PngColourKey> colourKey
        = format == "png" ? sixteenBitColourKey(bytes) : std::nullopt;
    if (colourKey)
        bytes = colourKey->fileWithoutKey;

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    configured(reader);
    if (!reader.canRead())
        throw invalid(QStringLiteral("no %1 header").arg(kind));
    // Refused from the header alone, before anything is inflated; Qt would refuse more than
    // its allocation limit anyway, but without saying why.
    const QSize declared = reader.size();
    if (declared.isValid()) {
        const QImage::Format pixelFormat = reader.imageFormat();
        const qint64 pixelBits = pixelFormat == QImage::Format_Invalid
            ? 32
            : QImage::toPixelFormat(pixelFormat).bitsPerPixel();
        const qint64 pixels = qint64(declared.width()) * declared.height();
        const qint64 allowedBytes = qint64(QImageReader::allocationLimit()) << 20;
        if (pixels > maxPixels || (allowedBytes > 0 && pixels * pixelBits / 8 > allowedBytes)) {
            throw invalid(QStringLiteral("%1 x %2 pixels is larger than a picture may be")
                              .arg(declared.width())
                              .arg(declared.height()));
        }
    }
    if (format == "png" && imageDataRunsFarPastThePicture(bytes))
        throw invalid(QStringLiteral("its image data runs far past the picture"));
    // A truncated file still fills the image with the rows decoded so far: only the reader's
    // verdict tells a whole picture from part of one.
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw invalid(reader.errorString());
    if (colourKey)
        image = withColourKeyApplied(image, *colourKey);

    auto data = std::make_shared<const PictureData>(
        QByteArray(), format, image.size(), image.hasAlphaChannel(), image);
    rememberLoaded(format, digest, data);
    setData(std::move(data));
}

namespace {

// A built-in picture's encoded bytes; uncompressed resources are read in place, without a copy.
QByteArray resourceBytes(const QString& resourcePath, bool* inPlace)
{
    QResource resource(resourcePath);
    if (!resource.isValid())
        throw EFOpenError(QStringLiteral("Cannot open resource \"%1\"").arg(resourcePath));
    *inPlace = resource.compressionAlgorithm() == QResource::NoCompression;
    return *inPlace ? QByteArray::fromRawData(
               reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()))
                    : resource.uncompressedData();
}

// Decodes begun ahead by resource path, until the picture is loaded. Used by the GUI thread
// only.
QHash<QString, AheadDecode>& aheadDecodes()
{
    static QHash<QString, AheadDecode> decodes;
    return decodes;
}

// A built-in picture's bytes and what its header says.
struct BuiltInPicture {
    QByteArray encoded;
    bool inPlace = false;
    QByteArray format;
    QSize size;
    QImage::Format pixelFormat = QImage::Format_Invalid;
};

BuiltInPicture builtInPicture(const QString& resourcePath)
{
    BuiltInPicture picture;
    picture.encoded = resourceBytes(resourcePath, &picture.inPlace);
    picture.format = TPicture::pictureClassFor(QFileInfo(resourcePath).suffix());
    QBuffer buffer;
    buffer.setData(picture.encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, picture.format);
    configured(reader);
    picture.size = reader.size();
    picture.pixelFormat = reader.imageFormat();
    return picture;
}

// The device pixel ratio the first window will most likely have: its screen's once Qt is up,
// before that the scale factor asked for, as at 96 dpi.
qreal likelyDevicePixelRatio()
{
    if (qGuiApp && QGuiApplication::primaryScreen())
        return QGuiApplication::primaryScreen()->devicePixelRatio();
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && factor > 0 ? factor : 1.0;
}

} // namespace

void TPicture::decodeAhead(const std::vector<AheadPicture>& pictures)
{
    struct Job {
        BuiltInPicture picture;
        QSize deviceSize;
        std::promise<QImage> decoded;
    };
    auto jobs = std::make_shared<std::vector<Job>>();
    std::vector<std::pair<QString, AheadDecode>> begun;
    const qreal ratio = likelyDevicePixelRatio();
    for (const AheadPicture& ahead : pictures) {
        // The header is read here, not on the decoding thread: the first reader makes this the
        // thread Qt takes for its main thread, and it looks Qt's image format plugins up, which
        // must not happen while QApplication is being made.
        BuiltInPicture picture;
        try {
            picture = builtInPicture(ahead.resourcePath);
        } catch (const Exception&) {
            continue; // loadFromResource reports it
        }
        if (!picture.size.isValid())
            continue;
        // Rounded as TImage rounds the size it draws at.
        const QSize deviceSize(int(std::lround(ahead.drawnSize.width() * ratio)),
            int(std::lround(ahead.drawnSize.height() * ratio)));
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

namespace {

std::shared_ptr<PictureData> builtInPictureData(const QString& resourcePath)
{
    const BuiltInPicture picture = builtInPicture(resourcePath);
    if (!picture.size.isValid())
        throw EInvalidGraphic(QStringLiteral("Cannot load picture \"%1\"").arg(resourcePath));
    const bool alpha = QImage(1, 1,
        picture.pixelFormat == QImage::Format_Invalid ? QImage::Format_RGB32 : picture.pixelFormat)
                           .hasAlphaChannel();
    auto data = std::make_shared<PictureData>(
        picture.encoded, picture.format, picture.size, alpha, QImage());
    if (picture.inPlace)
        data->markReadInPlace();
    return data;
}

} // namespace

void TPicture::loadFromResource(const QString& resourcePath)
{
    auto data = builtInPictureData(resourcePath);
    AheadDecode ahead = aheadDecodes().take(resourcePath);
    const QString denserPath = denserResourcePath(resourcePath);
    if (!denserPath.isEmpty()) {
        // A decode begun ahead was begun from the picture drawn at its size.
        std::shared_ptr<PictureData> denser;
        if (drawsFromDenser(data->size, ahead.deviceSize)) {
            denser = builtInPictureData(denserPath);
            denser->adopt(std::exchange(ahead, AheadDecode()));
        }
        data->addDenser(denserPath, std::move(denser));
    }
    data->adopt(std::move(ahead));
    setData(std::move(data));
}

void TPicture::assign(const TPicture& other)
{
    setData(other.m_data);
}

void TPicture::setData(std::shared_ptr<const PictureData> data)
{
    m_data = std::move(data);
    if (OnChange)
        OnChange();
}

bool TPicture::isEmpty() const
{
    return !m_data || m_data->size.isEmpty();
}

QSize TPicture::size() const
{
    return m_data ? m_data->size : QSize(0, 0);
}

bool TPicture::hasAlpha() const
{
    return m_data && m_data->alpha;
}

QPixmap TPicture::rendered(QSize deviceSize) const
{
    if (isEmpty() || deviceSize.isEmpty())
        return QPixmap();
    return m_data->rendered(deviceSize);
}
