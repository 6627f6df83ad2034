#ifndef BREVANTA_TESTS_REALWINDOW_SHAREDROWS_H
#define BREVANTA_TESTS_REALWINDOW_SHAREDROWS_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPoint>
#include <QPointF>
#include <QString>

// The data rows the X and the Wayland suite both test with: the same user actions give the
// same board under either. Each adds the columns and rows to the current _data() table.

// Files put in the program's folder before it starts, by name.
using Files = QMap<QString, QByteArray>;
Q_DECLARE_METATYPE(Files)

// The picture the program reads for a wall: the folder's file of that name, else the shipped one.
QString folderOrShipped(const QString& folder, const Files& files, const QString& name);

// Columns pawn, button, grab (where in the pawn's box it is pressed), to (where the pointer
// lets go).
void addPawnFollowsTheMouseRows();
// Columns path (of the pointer, pressed at (635, 228)) and boxLandsAt. The first row goes out
// past the right edge along outAndBackIn, which ends back at (300, 400).
void addPawnDraggedOffTheWindowRows(const QList<QPoint>& outAndBackIn);
// A pawn drag as the current row of one of those two tables asks for it: pressed at `from`,
// moved along `path` with the button held, let go at its end; the pawn's picture then lands at
// `landsAt`. `opening` is the board before the drag.
struct PawnDrag {
    int pawn = 0;
    int button = 1;
    QPoint from;
    QList<QPointF> path;
    QPoint landsAt;
};
class SceneModel;
PawnDrag pawnFollowsTheMouseRow(const SceneModel& opening);
PawnDrag pawnDraggedOffTheWindowRow(const SceneModel& opening);

// Column files: wall pictures in the folder, or none so that the shipped ones are read.
void addWallPictureRows();

#endif // BREVANTA_TESTS_REALWINDOW_SHAREDROWS_H
