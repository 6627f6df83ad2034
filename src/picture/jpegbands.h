#ifndef BREVANTA_PICTURE_JPEGBANDS_H
#define BREVANTA_PICTURE_JPEGBANDS_H

#include <QByteArray>
#include <QIODevice>
#include <QSize>

#include <functional>
#include <vector>

// libjpeg decodes a picture's entropy-coded data one bit after another, so a large photograph
// takes one core however many the machine has. A baseline JPEG with a restart marker at the
// start of every row of MCUs (or of every few rows) can be cut at those markers into bands of
// rows, each a JPEG of its own that decodes to exactly those rows of the whole picture.

// One band of rows: a JPEG made of a header of its own and a stretch of the whole file's
// entropy-coded data.
struct JpegBand {
    QByteArray header; // the file's header, with the band's height in its frame
    qsizetype dataBegin = 0; // the band's entropy-coded data, as offsets in the whole file
    qsizetype dataEnd = 0;
    std::vector<qsizetype> restartMarkers; // the markers inside the band, by offset in the file
    int top = 0; // the band's rows in the whole picture
    int height = 0;
};

// A baseline JPEG with restart markers at row starts, cut into at most `count` bands of about
// equal height, from the top down. Empty when the file cannot be cut so: progressive or
// lossless coding, more than one scan, no restart markers or markers inside rows, or anything
// malformed. Takes any bytes at all.
std::vector<JpegBand> splitJpegIntoBands(const QByteArray& jpeg, int count);

// Reads a band as the JPEG file of its own that it is: its header, its entropy-coded data with
// the restart markers numbered afresh from 0, and an end marker. The whole file's bytes must
// outlive the reader. `consumed` (when set) is told of stretches of the whole file that have
// been read past, and at the end of the rest of the band's data.
class JpegBandReader : public QIODevice {
public:
    JpegBandReader(const QByteArray& jpeg, const JpegBand& band,
        std::function<void(const char* begin, const char* end)> consumed = {});

    // Tells `consumed` of the rest of the band too.
    ~JpegBandReader() override;

    qint64 size() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_jpeg;
    const JpegBand m_band;
    const std::function<void(const char*, const char*)> m_consumed;
    qsizetype m_consumedTo = 0;
};

// The whole band as bytes, as the reader reads it.
QByteArray jpegBandFile(const QByteArray& jpeg, const JpegBand& band);

#endif // BREVANTA_PICTURE_JPEGBANDS_H
