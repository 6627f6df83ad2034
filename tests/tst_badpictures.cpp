/*
 * Feeds broken and sound picture files to TPicture directly, and the broken ones also to a wall on
 * the board that a double click turns. Helpers build the file bytes in memory, place() puts them,
 * or a folder, pipe or link, under a file name, and the tests compare the outcome with an expected
 * message or with expected pixels. init() makes a fresh temporary folder the current one, where
 * the wall's pictures are then found, and cleanup() takes down form, held files and folder in that
 * order. The two refusal tests run over one shared table.
 */
#include "testmain.h"

#include "Unit1.h"
#include "errorboxwatch.h"
#include "fixtures/pngfixtures.h"
#include "memorystatus.h"
#include "systemwords.h"
#include "toolkit/timage.h"
#include "toolkit/tpicture.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <map>
#include <memory>

namespace fx = pngfixture;

// What stands under a picture's name: the wall pictures are outside input, read at every turn.
// Pipes, sockets, devices and links under a file's name, and permissions that keep a reader
// out, are the POSIX kinds; a file that another program holds open without sharing is the
// Windows one (Windows' named pipes have no file's name, its links need the right to make
// them, and Wine keeps no permissions of its own).
enum class Entry {
    Missing,
    File,
    Folder,
    HeldOpen,
    Pipe,
    Socket,
    LinkToDevice,
    // A valid wall picture stretched to one byte over TPicture::maxFileBytes, so that its size
    // alone is the reason to refuse it.
    Sparse,
    Unreadable,
    DanglingLink,
    LinkLoop
};
// The test tables carry these types as columns, and addColumn and QFETCH need them known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(pngfixture::Layout)

namespace {

// No bad file may cost more than this at its peak: none of them holds a picture to keep.
constexpr qint64 badFilePeakMiB = 64;

QByteArray wallPng()
{
    return fx::encode({ .width = 80, .height = 10 });
}

// Keeps the file up to the middle of the named chunk's data. The offset is that of the chunk's
// length field, so the data starts 8 bytes on, after the length and the type. For IHDR, at offset
// 8 with 13 bytes of data, 8 + 8 + 6 = 22 bytes are left. The array of 5 is a four-letter type
// with its terminating zero.
QByteArray cutInsideChunk(const QByteArray& png, const char (&type)[5])
{
    const qsizetype at = fx::chunkOffset(png, type);
    return png.left(at + 8 + qsizetype(fx::chunkLength(png, at)) / 2);
}

// Spoils the last of the four checksum bytes, which follow the chunk's data, and leaves the data
// itself intact. For IHDR the checksum starts at 8 + 8 + 13 = 29, so byte 32 changes. An exclusive
// or with a non-zero value cannot give the old byte back. The picture is taken by value, so the
// caller's copy stays good.
QByteArray withBadChecksum(QByteArray png, const char (&type)[5])
{
    const qsizetype at = fx::chunkOffset(png, type);
    const qsizetype crc = at + 8 + qsizetype(fx::chunkLength(png, at));
    png[crc + 3] = char(png[crc + 3] ^ 0x5a);
    return png;
}

// A well-formed file whose image data holds only the first rows of the picture.
QByteArray rowsMissing(bool streamEnds)
{
    const fx::Layout layout { .width = 80, .height = 10 };
    const QByteArray rows = fx::scanlines(layout);
    // Two ways to run short: either a complete zlib stream of half the bytes, or the stream of all
    // rows with its last 40 bytes gone. An RGBA row of 80 pixels takes 1 + 320 bytes, so half of
    // the ten rows is 1605 bytes, five whole rows. The chunks around the data are whole in both
    // cases.
    const QByteArray data = streamEnds ? fx::zlibCompressed(rows.left(rows.size() / 2))
                                       : fx::zlibCompressed(rows).chopped(40);
    return fx::signature() + fx::ihdr(80, 10, 8, fx::Rgba, false) + fx::chunk("IDAT", data)
        + fx::chunk("IEND", {});
}

// A grey picture of zeros whose image data really inflates to rows of width + 1 bytes.
QByteArray zeroPicture(quint32 width, quint32 height, int bitDepth, fx::ColourType type)
{
    // The leading 1 is the filter byte of each PNG row. For 8192 pixels of 16-bit RGBA this gives
    // 1 + 8192 * 16 / 8 * 4 = 65537 bytes, and 8192 such rows make about 512 MiB. Widening to
    // qint64 first keeps the product from overflowing, and dividing by 8 is exact for the 8 and 16
    // bits used here.
    const qint64 rowBytes = 1 + qint64(width) * bitDepth / 8 * fx::channelCount(type);
    return fx::signature() + fx::ihdr(width, height, bitDepth, type, false)
        + fx::chunk("IDAT", fx::deflatedZeros(rowBytes, height)) + fx::chunk("IEND", {});
}

QByteArray jpeg()
{
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared first and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(80, 10, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    QImageWriter(&buffer, "jpeg").write(picture);
    return bytes;
}

// Replaces what the file held, as WriteOnly truncates, and closes it on return, so that the
// content is on disk before a test reads it. A failed check marks the test as failed but returns
// from this helper only.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

#ifdef Q_OS_WIN
// Files held open without sharing by path, as a program writing them holds them, until they
// are placed again or the test ends.
std::map<QString, HANDLE> heldOpen;

void release(const QString& path)
{
    if (auto held = heldOpen.find(path); held != heldOpen.end()) {
        // The handle is closed before its entry goes, since the map holds the only copy of it.
        // When releaseAll() calls, path refers to the key inside this very entry, so it must not
        // be used after the erase.
        CloseHandle(held->second);
        heldOpen.erase(held);
    }
}

void releaseAll()
{
    // Each call erases the entry it was given, which is what brings the loop to its end.
    while (!heldOpen.empty())
        release(heldOpen.begin()->first);
}
#else
void release(const QString&) { }
void releaseAll() { }
#endif

// Puts the entry under path: a file with the content, or something that is no plain file.
void place(Entry entry, const QString& path, const QByteArray& content)
{
    // Clears whatever an earlier call left, so one name can be placed again and again. The handle
    // goes first, because Windows will not delete a file held without sharing. QFile::remove takes
    // files and links, the link and not its target; removeRecursively then takes a folder, and
    // does nothing when the path is already free.
    release(path);
    QFile::remove(path);
    QDir(path).removeRecursively();
    switch (entry) {
    case Entry::Missing:
        break;
    case Entry::File:
        writeFile(path, content);
        break;
    case Entry::Folder:
        QVERIFY(QDir().mkdir(path));
        break;
    case Entry::Sparse: {
        writeFile(path, wallPng());
        // Growing the file this way writes no data where the file system supports sparse files, so
        // the row stays cheap in time and disk space.
        QVERIFY(QFile(path).resize(TPicture::maxFileBytes + 1));
        break;
    }
#ifdef Q_OS_WIN
    case Entry::HeldOpen: {
        writeFile(path, wallPng());
        // The share mode of 0 is what keeps other opens out, and it lasts as long as the handle,
        // which is therefore kept in heldOpen. OPEN_EXISTING needs the file to be there, hence the
        // write before it.
        const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()),
            GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
            nullptr);
        QVERIFY(file != INVALID_HANDLE_VALUE);
        heldOpen[path] = file;
        break;
    }
    case Entry::Pipe:
    case Entry::Socket:
    case Entry::LinkToDevice:
    case Entry::Unreadable:
    case Entry::DanglingLink:
    case Entry::LinkLoop:
        QFAIL("no such entry under a file's name on Windows");
#else
    case Entry::HeldOpen:
        // QFAIL returns from the function, so control does not run on into the next case.
        QFAIL("no program holds a file against others on POSIX systems");
    case Entry::Pipe:
        // Nothing ever writes to this pipe, so a plain blocking open for reading would wait
        // without end instead of failing.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        break;
    case Entry::Socket: {
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The path must leave room for the terminating zero, which the zeroed address supplies.
        // sun_path is short, about a hundred bytes, and the Cyrillic folder name from init() alone
        // takes 32 in UTF-8: 15 letters of two bytes and two spaces.
        QVERIFY(size_t(native.size()) < sizeof address.sun_path);
        std::copy(native.begin(), native.end(), address.sun_path);
        // bind is what creates the entry in the folder. Closing the descriptor afterwards leaves
        // the entry there, until place() or the temporary folder removes it.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        break;
    }
    case Entry::LinkToDevice:
        // Reading /dev/zero never reaches an end, so a loader that read the whole file first would
        // not come back.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    case Entry::Unreadable:
        writeFile(path, wallPng());
        // The owner may write but not read. Deleting the file later still works, since that
        // depends on the folder's permissions and not on the file's.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        break;
    case Entry::DanglingLink:
        // The target is relative to the link's own folder, where no test creates a file of that
        // name.
        QVERIFY(QFile::link(QStringLiteral("gone.png"), path));
        break;
    case Entry::LinkLoop:
        // With its own bare file name as target, the link resolves to itself, and the system gives
        // up with its error about too many links.
        QVERIFY(QFile::link(QFileInfo(path).fileName(), path));
        break;
#endif
    }
}

} // namespace

// Broken, hostile and unusual picture files: each bad one gives a box that names it and
// changes nothing; each good one loads whole.
class BadPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void badEntryIsRefusedAndThePictureKept_data();
    void badEntryIsRefusedAndThePictureKept();
    void badEntryLeavesTheTurnedWallAsItWas_data() { badEntryIsRefusedAndThePictureKept_data(); }
    void badEntryLeavesTheTurnedWallAsItWas();
    void unusualPngLoadsWhole_data();
    void unusualPngLoadsWhole();
    void imageDataALittlePastThePictureLoads();

private:
    static bool readableWhatever(Entry entry);
    QWidget* window() const { return m_form->widget(); }
    void doubleClick(QPoint at);

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_previousFolder;
    std::unique_ptr<TForm1> m_form;
};

void BadPicturesTest::init()
{
    m_previousFolder = QDir::currentPath();
    m_folder = std::make_unique<QTemporaryDir>();
    // Players keep their pictures in folders named in their own words.
    const QString folder = m_folder->filePath(QStringLiteral("Картинки для стен"));
    QVERIFY(QDir().mkdir(folder));
    // The tests build their paths from the current folder, and the wall finds 01.png and 02.png
    // there too.
    QVERIFY(QDir::setCurrent(folder));
}

void BadPicturesTest::cleanup()
{
    // Runs after each row, also a failed one, and the order matters. The form goes while its
    // folder still exists; on Windows neither a file held open nor the current folder can be
    // deleted, so handles are closed and the old folder restored before the temporary one is
    // removed. Rows that made no form just reset an empty pointer.
    m_form.reset();
    Form1 = nullptr;
    releaseAll();
    QDir::setCurrent(m_previousFolder);
    m_folder.reset();
}

// Permissions do not keep root out, and CI runs the tests as root.
bool BadPicturesTest::readableWhatever(Entry entry)
{
#ifdef Q_OS_WIN
    Q_UNUSED(entry);
    return false;
#else
    return entry == Entry::Unreadable && ::geteuid() == 0;
#endif
}

// Sends no release after the double click; the callers send it themselves.
void BadPicturesTest::doubleClick(QPoint at)
{
    QTest::mouseClick(window(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(window(), Qt::LeftButton, {}, at);
}

void BadPicturesTest::badEntryIsRefusedAndThePictureKept_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message"); // %1 is the file's absolute path

    const QString cannotOpen = QStringLiteral("Cannot open file \"%1\". ");
    const QString notPng
        = QStringLiteral("Cannot load picture \"%1\": it is not a valid PNG picture (%2)");
    // The two-argument arg() fills both places in one pass, so putting "%1" in for %1 leaves that
    // marker standing for the path, while %2 takes the reason. A chain of single arg() calls would
    // replace the marker just put in.
    const QString unreadable = notPng.arg(QStringLiteral("%1"), "Unable to read image data");
    const QByteArray png = wallPng();

    QTest::newRow("missing") << Entry::Missing << QByteArray()
                             << cannotOpen + noSuchFileInTheSystemsWords();
    QTest::newRow("empty") << Entry::File << QByteArray() << notPng.arg("%1", "the file is empty");
    QTest::newRow("cut inside the signature")
        << Entry::File << png.left(5) << notPng.arg("%1", "no PNG header");
    QTest::newRow("cut inside the header")
        << Entry::File << cutInsideChunk(png, "IHDR") << unreadable;
    QTest::newRow("cut inside the image data")
        << Entry::File << cutInsideChunk(png, "IDAT") << unreadable;
    QTest::newRow("cut before the end chunk")
        << Entry::File << png.left(fx::chunkOffset(png, "IEND")) << unreadable;
    QTest::newRow("image data stops early, chunks whole")
        << Entry::File << rowsMissing(false) << unreadable;
    QTest::newRow("image data ends after half the rows")
        << Entry::File << rowsMissing(true) << unreadable;
    QTest::newRow("text") << Entry::File << QByteArray("a wall, turned upright\n")
                          << notPng.arg("%1", "no PNG header");
    // The content decides, not the name: JPEG bytes lack the PNG signature although the file is
    // called 02.png or 01.png.
    QTest::newRow("JPEG named .png") << Entry::File << jpeg() << notPng.arg("%1", "no PNG header");
    QTest::newRow("header checksum wrong")
        << Entry::File << withBadChecksum(png, "IHDR") << unreadable;
    QTest::newRow("image data checksum wrong")
        << Entry::File << withBadChecksum(png, "IDAT") << unreadable;
    // Only the header lies here; the image data is still that of the 80 x 10 wall. At four bytes a
    // pixel the declared size would need 40 GB, so it has to be refused before memory is set aside
    // for it.
    QTest::newRow("declares 100000 x 100000 pixels")
        << Entry::File
        << fx::signature() + fx::ihdr(100000, 100000, 8, fx::Rgba, false)
            + png.mid(fx::chunkOffset(png, "IDAT"))
        << notPng.arg("%1", "100000 x 100000 pixels is larger than a picture may be");
    QTest::newRow("1 MiB that inflates to 1 GiB")
        << Entry::File << zeroPicture(32768, 32768, 8, fx::Grey)
        << notPng.arg("%1", "32768 x 32768 pixels is larger than a picture may be");
    QTest::newRow("0.5 MiB that inflates to 512 MiB, 16-bit colour")
        << Entry::File << zeroPicture(8192, 8192, 16, fx::Rgba)
        << notPng.arg("%1", "8192 x 8192 pixels is larger than a picture may be");
    // The header is modest, so a check of the declared size passes. The picture needs 10 rows of
    // 81 bytes, 810 in all, while the data inflates to 1024 rows of 1 MiB.
    // imageDataALittlePastThePictureLoads() covers the other side, a small surplus that is
    // accepted.
    QTest::newRow("80 x 10 pixels followed by data that inflates to 1 GiB")
        << Entry::File
        << fx::signature() + fx::ihdr(80, 10, 8, fx::Grey, false)
            + fx::chunk("IDAT", fx::deflatedZeros(1 << 20, 1024)) + fx::chunk("IEND", {})
        << notPng.arg("%1", "its image data runs far past the picture");
    QTest::newRow("folder") << Entry::Folder << QByteArray() << cannotOpen + "Is a directory";
    QTest::newRow("larger than 64 MiB")
        << Entry::Sparse << QByteArray() << cannotOpen + "It is larger than 64 MiB";
#ifdef Q_OS_WIN
    QTest::newRow("held open without sharing")
        << Entry::HeldOpen << QByteArray() << cannotOpen + qt_error_string(ERROR_SHARING_VIOLATION);
#else
    QTest::newRow("named pipe") << Entry::Pipe << QByteArray()
                                << cannotOpen + "It is not a regular file";
    QTest::newRow("socket") << Entry::Socket << QByteArray()
                            << cannotOpen + "It is not a regular file";
    QTest::newRow("link to an endless device")
        << Entry::LinkToDevice << QByteArray() << cannotOpen + "It is not a regular file";
    QTest::newRow("no read permission")
        << Entry::Unreadable << QByteArray() << cannotOpen + "Permission denied";
    QTest::newRow("dangling link")
        << Entry::DanglingLink << QByteArray() << cannotOpen + "No such file or directory";
    QTest::newRow("link loop") << Entry::LinkLoop << QByteArray()
                               << cannotOpen + "Too many levels of symbolic links";
#endif
}

void BadPicturesTest::badEntryIsRefusedAndThePictureKept()
{
    QFETCH(Entry, entry);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    if (readableWhatever(entry))
        QSKIP("root reads a file whatever its permissions");

    const QString path = QDir::current().absoluteFilePath(QStringLiteral("02.png"));
    place(entry, path, content);
    TPicture picture;
    picture.loadFromResource(QStringLiteral(":/pictures/wall.png"));
    const QSize before = picture.size();
    const QPixmap drawn = picture.rendered(before);
    int changes = 0;
    // Set only after the good picture is loaded, so that the count covers the failing load alone.
    picture.OnChange = [&] { ++changes; };

    // Taken once the good picture is loaded and drawn, so that only the bad file's cost is
    // measured.
    const qint64 peak = memorystatus::peakMiB();
    try {
        picture.loadFromFile(path);
        QFAIL("the load should have failed");
    } catch (const Exception& error) {
        QCOMPARE(error.message(), message.arg(shownPath(path)));
    }
    QCOMPARE(changes, 0);
    QCOMPARE(picture.size(), before);
    // Equal cache keys mean the very same pixmap, which is stricter than equal pixels: the failed
    // load must not even cause the picture to be drawn anew.
    QCOMPARE(picture.rendered(before).cacheKey(), drawn.cacheKey());
    QVERIFY2(memorystatus::peakMiB() - peak < badFilePeakMiB,
        qPrintable(QStringLiteral("peak grew by %1 MiB").arg(memorystatus::peakMiB() - peak)));
}

void BadPicturesTest::badEntryLeavesTheTurnedWallAsItWas()
{
    QFETCH(Entry, entry);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    if (readableWhatever(entry))
        QSKIP("root reads a file whatever its permissions");

    m_form = std::make_unique<TForm1>();
    Form1 = m_form.get();
    m_form->doCreate();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    DragActive = false;

    // Has to be in place before the clicks that bring up error boxes.
    ErrorBoxWatch watch;
    QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(240, 484));
    // The click above added a wall, and the newest control is the last in the list.
    auto* wall = dynamic_cast<TImage*>(m_form->controls().back());
    QVERIFY(wall && wall->OnDblClick);

    // Each picture goes bad in turn: 02.png on the way up, then 01.png on the way back.
    const qint64 peak = memorystatus::peakMiB();
    for (const QString& name : { QStringLiteral("02.png"), QStringLiteral("01.png") }) {
        const QString path = QDir::current().absoluteFilePath(name);
        const QString other = QDir::current().absoluteFilePath(
            name == QLatin1String("02.png") ? QStringLiteral("01.png") : QStringLiteral("02.png"));
        place(entry, path, content);
        // With the other picture good, a box can only come from the one under test. Its 12 x 12
        // pixels differ from the wall's shape, so the swapped box checked below cannot have come
        // from the picture's own size.
        place(Entry::File, other, fx::encode({ .width = 12, .height = 12 }));

        // Recorded anew each round, because the round before has moved the wall and turned it.
        const QRect box = wall->boundsRect();
        const QSize size = wall->picture().size();
        const QPixmap drawn = wall->picture().rendered(box.size());
        const qsizetype boxesBefore = watch.boxes().size();
        doubleClick(box.center());
        QTest::mouseRelease(window(), Qt::LeftButton, {}, box.center());

        QCOMPARE(watch.boxes().size(), boxesBefore + 1);
        const ErrorBoxWatch::Box shown = watch.boxes().back();
        QCOMPARE(shown.caption, Application->title());
        QCOMPARE(shown.text, TApplication::errorBoxText(message.arg(shownPath(path))));
        QCOMPARE(shown.icon, QMessageBox::Critical);
        QCOMPARE(wall->boundsRect(), box);
        QCOMPARE(wall->picture().size(), size);
        QCOMPARE(wall->picture().rendered(box.size()).cacheKey(), drawn.cacheKey());
        // A double click begins with a press on the wall, and the failed turn must not leave a
        // drag going.
        QVERIFY(!DragActive);

        // The board goes on: the wall drags, and turns once the picture is good again.
        QTest::mousePress(window(), Qt::LeftButton, {}, box.center());
        QTest::mouseMove(window(), box.center() + QPoint(-30, 20));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, box.center() + QPoint(-30, 20));
        QCOMPARE(wall->boundsRect(), box.translated(-30, 20));
        place(Entry::File, path, fx::encode({ .width = 12, .height = 12 }));
        doubleClick(wall->boundsRect().center());
        QTest::mouseRelease(window(), Qt::LeftButton, {}, wall->boundsRect().center());
        // The count is unchanged since the refused turn, so neither the drag nor the good turn
        // raised a box.
        QCOMPARE(watch.boxes().size(), boxesBefore + 1);
        // The turn swaps width and height, 80 x 10 becoming 10 x 80. The wall now stands, so the
        // second round tests the way back with 01.png.
        QCOMPARE(wall->boundsRect().size(), box.size().transposed());
    }
    QVERIFY2(memorystatus::peakMiB() - peak < badFilePeakMiB,
        qPrintable(QStringLiteral("peak grew by %1 MiB").arg(memorystatus::peakMiB() - peak)));
}

void BadPicturesTest::unusualPngLoadsWhole_data()
{
    QTest::addColumn<fx::Layout>("layout");
    QTest::addColumn<bool>("alpha");

    using fx::Grey, fx::GreyAlpha, fx::Palette, fx::Rgb, fx::Rgba;
    struct Row {
        const char* name;
        fx::Layout layout;
        // What hasAlpha() must answer: true where the colour type carries alpha or the layout asks
        // for transparency, false otherwise.
        bool alpha;
    };
    // The small interlaced rows exercise Adam7 passes that hold no pixels. A single pixel lies in
    // the first pass; a 3 x 2 picture fills passes 1, 4, 6 and 7 and leaves the other three empty.
    const Row rows[] = {
        { "palette, 1 bit", { .bitDepth = 1, .colourType = Palette }, false },
        { "palette, 2 bits, interlaced",
            { .bitDepth = 2, .colourType = Palette, .interlaced = true }, false },
        { "palette, 4 bits, translucent entries",
            { .bitDepth = 4, .colourType = Palette, .transparency = true }, true },
        { "palette, 8 bits, translucent entries, interlaced",
            { .bitDepth = 8, .colourType = Palette, .interlaced = true, .transparency = true },
            true },
        { "grey, 1 bit", { .bitDepth = 1, .colourType = Grey }, false },
        { "grey, 2 bits, interlaced", { .bitDepth = 2, .colourType = Grey, .interlaced = true },
            false },
        { "grey, 4 bits", { .bitDepth = 4, .colourType = Grey }, false },
        { "grey, 8 bits, one transparent grey",
            { .bitDepth = 8, .colourType = Grey, .transparency = true }, true },
        { "grey, 16 bits", { .bitDepth = 16, .colourType = Grey }, false },
        { "grey and alpha, 8 bits", { .bitDepth = 8, .colourType = GreyAlpha }, true },
        { "grey and alpha, 16 bits, interlaced",
            { .bitDepth = 16, .colourType = GreyAlpha, .interlaced = true }, true },
        { "colour, 8 bits, interlaced", { .bitDepth = 8, .colourType = Rgb, .interlaced = true },
            false },
        { "colour, 16 bits", { .bitDepth = 16, .colourType = Rgb }, false },
        { "colour, 16 bits, one transparent colour",
            { .bitDepth = 16, .colourType = Rgb, .transparency = true }, true },
        { "colour and alpha, 8 bits", { .bitDepth = 8, .colourType = Rgba }, true },
        { "colour and alpha, 16 bits, interlaced",
            { .bitDepth = 16, .colourType = Rgba, .interlaced = true }, true },
        { "one pixel, interlaced: six of seven passes empty",
            { .width = 1, .height = 1, .colourType = Rgb, .interlaced = true }, false },
        { "3 x 2, interlaced", { .width = 3, .height = 2, .colourType = Rgba, .interlaced = true },
            true },
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.layout << row.alpha;
}

void BadPicturesTest::unusualPngLoadsWhole()
{
    QFETCH(fx::Layout, layout);
    QFETCH(bool, alpha);

    const QString path = QDir::current().absoluteFilePath(QStringLiteral("01.png"));
    writeFile(path, fx::encode(layout));
    TPicture picture;
    picture.loadFromFile(path);
    QCOMPARE(picture.size(), QSize(layout.width, layout.height));
    QCOMPARE(picture.hasAlpha(), alpha);

    // Compared premultiplied: a translucent pixel's colour is stored that way once drawn.
    const QImage shown = picture.rendered(picture.size())
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            const QRgb got = shown.pixel(x, y);
            const QRgb want = qPremultiply(fx::expectedPixel(layout, x, y));
            // Each channel may be off by one, since premultiplying and reducing 16 bits to 8 can
            // round differently in the loader and in the expected value.
            const auto withinOne = [](int a, int b) { return qAbs(a - b) <= 1; };
            QVERIFY2(withinOne(qRed(got), qRed(want)) && withinOne(qGreen(got), qGreen(want))
                    && withinOne(qBlue(got), qBlue(want)) && withinOne(qAlpha(got), qAlpha(want)),
                qPrintable(QStringLiteral("at %1, %2: got #%3, want #%4")
                               .arg(x)
                               .arg(y)
                               .arg(got, 8, 16, QLatin1Char('0'))
                               .arg(want, 8, 16, QLatin1Char('0'))));
        }
    }
}

void BadPicturesTest::imageDataALittlePastThePictureLoads()
{
    // Some encoders pad the image data; libpng only warns, and so the picture loads.
    const fx::Layout layout { .width = 80, .height = 10, .colourType = fx::Grey };
    // The rows take 10 * (1 + 80) = 810 bytes, so the stream inflates to 4906, a surplus of 4096
    // zeros.
    const QByteArray padded = fx::scanlines(layout) + QByteArray(4096, '\0');
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("01.png"));
    writeFile(path,
        fx::signature() + fx::ihdr(80, 10, 8, fx::Grey, false)
            + fx::chunk("IDAT", fx::zlibCompressed(padded)) + fx::chunk("IEND", {}));
    TPicture picture;
    picture.loadFromFile(path);
    QCOMPARE(picture.size(), QSize(80, 10));
    // The last pixel of the last row shows that the picture was read to its end, up to where the
    // padding starts.
    QCOMPARE(
        picture.rendered(picture.size()).toImage().pixel(79, 9), fx::expectedPixel(layout, 79, 9));
}

// The class with Q_OBJECT is defined in this source file, so the output of moc is included after
// it.
BREVANTA_TEST_MAIN(BadPicturesTest)
#include "tst_badpictures.moc"
