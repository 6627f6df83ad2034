#ifndef BREVANTA_TOOLKIT_TPICTURE_H
#define BREVANTA_TOOLKIT_TPICTURE_H

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPixmap;
class PictureData;

// The picture holder of a picture control. The picture class (PNG, JPEG) is chosen by the
// file name's extension. Copies share the decoded picture and its scaled renderings, so any
// number of controls showing one picture hold it once.
class TPicture {
public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // Replaces the picture with the file's, only once the whole file decoded; on any failure
    // raises EFOpenError or EInvalidGraphic and keeps the former picture.
    void loadFromFile(const QString& fileName);
    // A picture built into the program (a Qt resource path). Decoded when first drawn.
    void loadFromResource(const QString& resourcePath);
    // A built-in picture (a Qt resource path) and the size it is going to be drawn at, in
    // logical pixels.
    struct AheadPicture {
        QString resourcePath;
        QSize drawnSize;
    };
    // Starts decoding built-in pictures, one after another on a thread of their own, at the
    // size each is going to be drawn at the screen's likely density, so that they are ready by
    // their first paint: the next loadFromResource of each takes its decode over. Before
    // QApplication exists only opaque pictures may be given: scaling one with an alpha channel
    // goes through QPainter, which reads the application's font.
    static void decodeAhead(const std::vector<AheadPicture>& pictures);
    void assign(const TPicture& other);

    bool isEmpty() const;
    QSize size() const;
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    bool hasAlpha() const;

    // The picture scaled to the given device-pixel size, made once and then reused.
    QPixmap rendered(QSize deviceSize) const;

    // Called whenever the picture is replaced.
    std::function<void()> OnChange;

    // The format that reads files with this extension ("png", "jpeg"), or empty when none does.
    static QByteArray pictureClassFor(const QString& extension);

    // The largest picture, in pixels, that a file may hold.
    static constexpr qint64 maxPixels = 64ll * 1024 * 1024;
    static constexpr qint64 maxFileBytes = 64ll * 1024 * 1024;

private:
    void setData(std::shared_ptr<const PictureData> data);

    std::shared_ptr<const PictureData> m_data;
};

#endif // BREVANTA_TOOLKIT_TPICTURE_H
