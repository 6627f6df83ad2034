/*
 * Builds picture files in memory for the tests to hand to the program, and writes pictures and
 * texts to disk when a test fails. Both keepers get their path from keptPath, so a second call
 * with the same label in the same data row overwrites the first.
 */
#include "testpictures.h"

#include "scene.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTransform>
#include <QtTest>

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray stripedWall(Qt::Orientation orientation)
{
    QImage image(337, 42, QImage::Format_ARGB32);
    image.fill(QColor(20, 60, 200));
    QPainter painter(&image);
    // Stripes are 12 pixels wide, one every 24; the last starts at 336 and is clipped to a single
    // column of the 337.
    for (int x = 0; x < image.width(); x += 24)
        painter.fillRect(x, 0, 12, image.height(), QColor(240, 240, 40));
    // The painter must let go of the image before it is replaced below.
    painter.end();
    if (orientation == Qt::Vertical)
        image = image.transformed(QTransform().rotate(90));
    return png(image);
}

QByteArray truncatedPicture()
{
    QFile file(shippedWallPicture(QStringLiteral("02.png")));
    file.open(QIODevice::ReadOnly);
    return file.read(300);
}

QString keptFolder()
{
    return QDir::current().filePath(QStringLiteral("realwindow-failures"));
}

namespace {

QString keptPath(const QString& what, const QString& suffix)
{
    QDir().mkpath(keptFolder());
    QString name = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        name += QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag());
    // Each run of other characters becomes one underscore: "Image2, left button" gives
    // "Image2_left_button".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]+")), QStringLiteral("_"));
    return QDir(keptFolder()).filePath(QStringLiteral("%1-%2.%3").arg(name, what, suffix));
}

} // namespace

void keep(const QString& what, const QImage& image)
{
    image.save(keptPath(what, QStringLiteral("png")));
}

void keepText(const QString& what, const QString& text)
{
    QFile file(keptPath(what, QStringLiteral("txt")));
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}
