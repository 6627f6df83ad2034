#ifndef BREVANTA_TOOLS_JPEG_RESTARTS_H
#define BREVANTA_TOOLS_JPEG_RESTARTS_H

#include <QByteArray>

namespace brevanta::artwork {

// Rewrites a baseline JPEG losslessly (the same DCT coefficients, re-coded with optimal Huffman
// tables) with a restart marker at the start of every row of MCUs, so that the program can
// decode bands of rows side by side. Returns an empty array when libjpeg refuses the input.
QByteArray withRestartAtEveryRow(const QByteArray& jpeg);

} // namespace brevanta::artwork

#endif // BREVANTA_TOOLS_JPEG_RESTARTS_H
