#ifndef BREVANTA_PICTURE_BUILTINPICTURE_H
#define BREVANTA_PICTURE_BUILTINPICTURE_H

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

// A picture built into the program (a Qt resource): its encoded bytes and what its header
// says. Uncompressed resources are read in place from the executable, without a copy.
struct BuiltInPicture {
    QByteArray encoded;
    bool inPlace = false;
    QByteArray format;
    QSize size; // invalid when the header cannot be read
    QImage::Format pixelFormat = QImage::Format_Invalid;
};

// Raises EFOpenError when there is no such resource.
BuiltInPicture builtInPicture(const QString& resourcePath);

// Reads encoded bytes built into the executable and hands back the pages it has read past, so
// that a large photograph is never resident whole in its encoded form beside its decode.
class InPlaceReader : public QIODevice {
public:
    explicit InPlaceReader(const QByteArray& bytes);
    ~InPlaceReader() override;

    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    qint64 m_releasedTo = 0;
};

#endif // BREVANTA_PICTURE_BUILTINPICTURE_H
