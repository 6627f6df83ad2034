#ifndef BREVANTA_PICTURE_OUTSIDEFILE_H
#define BREVANTA_PICTURE_OUTSIDEFILE_H

#include <QByteArray>
#include <QString>

// Reads a whole picture file from outside the program. Folders, pipes and devices are refused
// before anything is read from them, so that a pipe cannot block the program, and so is a
// file larger than a picture file may be; each raises EFOpenError saying why.
QByteArray readOutsideFile(const QString& path);

#endif // BREVANTA_PICTURE_OUTSIDEFILE_H
