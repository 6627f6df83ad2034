#ifndef BREVANTA_DATAFILES_H
#define BREVANTA_DATAFILES_H

#include <QString>
#include <QStringList>

// The picture files that are shipped beside the program. A file of that name in the current
// directory comes first; otherwise the shipped copy is used, beside the executable (a build
// tree) or in the installed data folder. When there is none, the current directory's path is
// returned, so that the error names it.
QString dataFile(const QString& name);

// The folders searched after the current directory, in order.
QStringList shippedDataFolders();

#endif // BREVANTA_DATAFILES_H
