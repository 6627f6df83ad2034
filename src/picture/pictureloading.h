#ifndef BREVANTA_PICTURE_PICTURELOADING_H
#define BREVANTA_PICTURE_PICTURELOADING_H

#include <QString>

#include <memory>

class PictureData;

// The picture in a file from outside the program, the format chosen by the file name's
// extension, decoded whole; or one decoded before from a file of the same content. Raises
// EFOpenError or EInvalidGraphic, saying why, when there is no whole picture to show.
std::shared_ptr<const PictureData> pictureFromFile(const QString& fileName);

// A picture built into the program (a Qt resource path), decoded when first drawn, or taken
// over from its decode ahead. Raises EFOpenError or EInvalidGraphic when it cannot be read.
std::shared_ptr<const PictureData> pictureFromResource(const QString& resourcePath);

#endif // BREVANTA_PICTURE_PICTURELOADING_H
