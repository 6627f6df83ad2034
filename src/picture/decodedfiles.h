#ifndef BREVANTA_PICTURE_DECODEDFILES_H
#define BREVANTA_PICTURE_DECODEDFILES_H

#include <QByteArray>

#include <memory>

class PictureData;

// The pictures decoded from files, by content. Every turn reads its file again, but a file with
// the same content as one loaded before shares that decoded picture for as long as anything
// shows it: a board of ten thousand turned walls holds each picture once, not once per wall.
// Used by the GUI thread only.
namespace decodedfiles {

// What identifies a file's content.
QByteArray digestOf(const QByteArray& bytes);

// The picture decoded from a file of this format and content, while anything still shows it.
std::shared_ptr<const PictureData> find(const QByteArray& format, const QByteArray& digest);

void remember(
    const QByteArray& format, const QByteArray& digest, std::shared_ptr<const PictureData> data);

} // namespace decodedfiles

#endif // BREVANTA_PICTURE_DECODEDFILES_H
