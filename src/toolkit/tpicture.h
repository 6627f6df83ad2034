#ifndef BREVANTA_TOOLKIT_TPICTURE_H
#define BREVANTA_TOOLKIT_TPICTURE_H

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QPixmap;
class PictureData;

// The picture holder of a picture control. The picture class (PNG, JPEG) is chosen by the
// file name's extension. Copies share the decoded picture and its scaled renderings, so any
// number of controls showing one picture hold it once. How pictures are read, decoded and
// kept is src/picture/'s business.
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

    // The largest picture, in pixels, that a file may hold, and the largest file.
    static const qint64 maxPixels;
    static const qint64 maxFileBytes;

private:
    void setData(std::shared_ptr<const PictureData> data);

    std::shared_ptr<const PictureData> m_data;
};

#endif // BREVANTA_TOOLKIT_TPICTURE_H
