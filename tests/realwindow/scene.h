#ifndef BREVANTA_TESTS_REALWINDOW_SCENE_H
#define BREVANTA_TESTS_REALWINDOW_SCENE_H

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// What the window should show, painted by the test from the program's picture files and the
// places the user's moves should have put the pieces at. Logical pixels at scale 1.
namespace Layout {
inline constexpr QSize client { 712, 530 };
inline constexpr QRect boardBox { 0, 0, 713, 537 };
inline constexpr QRect addWallButton { 174, 472, 134, 24 };
inline constexpr QRect rulesButton { 448, 472, 77, 24 };
inline constexpr QRect closeRulesButton { 689, 0, 23, 22 };
inline constexpr QRect rulesPictureBox { 2, -11, 713, 570 }; // inside the overlay
inline constexpr QSize wall { 80, 10 };
struct Pawn {
    const char* name;
    const char* picture;
    QRect box;
};
inline constexpr Pawn pawns[] = {
    { "Image2", "pawn-light.png", { 615, 152, 53, 52 } },
    { "Image3", "pawn-red.png", { 615, 203, 53, 52 } },
    { "Image4", "pawn-yellow.png", { 615, 254, 53, 52 } },
    { "Image5", "pawn-orange.png", { 615, 305, 53, 52 } },
};
} // namespace Layout

// The program's pictures: those built into it come from assets/, the wall pictures it reads
// at run time from wherever it reads them.
QString assetPath(const QString& name);
QString shippedWallPicture(const QString& name); // the copy beside the executable

// A picture decoded at a device size the way the program decodes it for drawing.
QImage decodedAt(const QString& path, QSize deviceSize);
// The file the program draws a picture from at a device size: for a built-in picture (one in
// assets/) drawn larger than its own pixels, its rendering at twice the resolution beside it
// (name@2x.png) where there is one; else the picture itself.
QString drawnFrom(const QString& path, QSize deviceSize);
// Where a picture stretched proportionally into a box is drawn: its top-left corner.
QRect fitProportionally(QSize picture, QRect box);
QSize pictureSize(const QString& path);

class SceneModel {
public:
    SceneModel() = default;
    // The buttons' captions are text, not pictures: they are taken from the first screenshot
    // (none from a null one). At a scale, the scene is drawn in device pixels, its pictures
    // decoded at that density; places stay logical.
    explicit SceneModel(const QImage& firstShot, qreal scale = 1);

    // A picture file decoded at a logical size, at the scene's density.
    QImage picture(const QString& path, QSize logicalSize) const;

    // A piece on top of all others, its picture at the scene's density; returns its number.
    int add(const QImage& picture, QPoint at);
    void moveTo(int piece, QPoint at);
    void replace(int piece, const QImage& picture, QPoint at);
    QPoint position(int piece) const { return m_pieces[piece].at; }
    QRect bounds(int piece) const;
    int count() const { return int(m_pieces.size()); }

    QImage render() const;
    // Where a piece's picture is partly transparent. How such an edge blends with what lies
    // under it depends on how the picture was scaled, so these pixels are not compared.
    QImage blendedEdges() const;

    // The pawns as the window opens: pieces 0 to 3.
    static SceneModel opening(const QImage& firstShot, qreal scale = 1);

private:
    struct Piece {
        QImage picture;
        QPoint at;
    };
    QImage m_background;
    QList<Piece> m_pieces;
    qreal m_scale = 1;
};

// The rules overlay: white, with the rules picture centred; its "X" button is left out.
QImage rulesOverlay(qreal scale = 1);

#endif // BREVANTA_TESTS_REALWINDOW_SCENE_H
