#ifndef BREVANTA_PICTURE_BUILTINRENDERINGS_H
#define BREVANTA_PICTURE_BUILTINRENDERINGS_H

#include <QImage>
#include <QSize>
#include <QString>

// The build renders the board photograph at the device sizes its window draws it at on screens
// of density 1, 1.5 and 2, the densities desktops offer most, as the whole decode renders it,
// and builds the renderings in beside it (":/renderings/board@713x534.rgb32": rows of 32-bit
// pixels, uncompressed). Drawn from in place, they spare the first frame the decode it would
// wait for, on few cores and at 1.5 on many.

// The picture's rendering at this device size built into the program, read in place; a null
// image when none is.
QImage builtInRendering(const QString& resourcePath, QSize deviceSize);

#endif // BREVANTA_PICTURE_BUILTINRENDERINGS_H
