#include "Unit1.h"

#include "datafiles.h"
#include "rules/rulessheet.h"
#include "toolkit/timage.h"
#include "toolkit/tpanel.h"
#include "toolkit/tspeedbutton.h"

#include <algorithm>

TForm1* Form1 = nullptr;
bool DragActive = false;
int GrabX = 0;
int GrabY = 0;

namespace {

constexpr TDrawMode stretched { .stretch = true };
constexpr TDrawMode stretchedProportional { .stretch = true, .proportional = true };
constexpr TDrawMode centered { .center = true };

const TFont captionFont {
    .name = QStringLiteral("Tahoma"), .height = -11, .color = TColor::clWhite
};
const TFont closeFont {
    .name = QStringLiteral("Arial"), .height = -13, .color = TColor::clBlack, .bold = true
};

// Where a picture goes in its parent's client area, and how it is drawn there.
struct PicturePlace {
    QRect box;
    const char* picture;
    TDrawMode mode;
};

// The window's pictures, the form's layout table for them.
// clang-format off
constexpr PicturePlace boardPlace { {  0,   0, 713, 537}, ":/pictures/board.jpg", stretchedProportional };
constexpr PicturePlace wallPlace  { { 77,  76,  80,  10}, ":/pictures/wall.png",  stretched };
constexpr PicturePlace pawnPlaces[] = {
    { {615, 152,  53,  52}, ":/pictures/pawn-light.png",  stretchedProportional },
    { {615, 203,  53,  52}, ":/pictures/pawn-red.png",    stretchedProportional },
    { {615, 254,  53,  52}, ":/pictures/pawn-yellow.png", stretchedProportional },
    { {615, 305,  53,  52}, ":/pictures/pawn-orange.png", stretchedProportional },
};
constexpr PicturePlace rulesPlace { {  2, -11, 713, 570}, ":/pictures/rules.png", centered };
// clang-format on

TImage* placeImage(TForm1* form, TWinControl* parent, const PicturePlace& place)
{
    auto* image = new TImage(form);
    image->setParent(parent);
    image->setBounds(place.box.x(), place.box.y(), place.box.width(), place.box.height());
    image->setStretch(place.mode.stretch);
    image->setProportional(place.mode.proportional);
    image->setCenter(place.mode.center);
    image->picture().loadFromResource(QString::fromLatin1(place.picture));
    return image;
}

AheadPicture aheadPicture(const PicturePlace& place)
{
    return { QString::fromLatin1(place.picture), place.box.size(), place.mode };
}

TSpeedButton* placeButton(
    TForm1* form, TWinControl* parent, QRect box, const QString& caption, const TFont& font)
{
    auto* button = new TSpeedButton(form);
    button->setParent(parent);
    button->setBounds(box.x(), box.y(), box.width(), box.height());
    button->setFlat(true);
    button->setCaption(caption);
    button->setFont(font);
    return button;
}

// A piece dropped with no part of its box inside the window would be lost for good: it goes
// to the nearest place where all of it is inside.
void bringBackInside(TControl* piece)
{
    const TWinControl* window = piece->parent();
    if (!window)
        return;
    const QRect client(0, 0, window->clientWidth(), window->clientHeight());
    if (piece->boundsRect().intersects(client))
        return;
    const int left = std::clamp(piece->left(), 0, std::max(0, client.width() - piece->width()));
    const int top = std::clamp(piece->top(), 0, std::max(0, client.height() - piece->height()));
    piece->setBounds(left, top, piece->width(), piece->height());
}

// What a screen reader calls a wall: "Перегородка 3, лежит", its number counted as the walls
// are added, then which way it lies; a double-click turns the end of the name with the wall.
QString wallName(const QString& numbered, bool standing)
{
    return numbered + (standing ? QStringLiteral(", стоит") : QStringLiteral(", лежит"));
}

} // namespace

TForm1::TForm1()
{
    setCaption(QStringLiteral("Brevanta"));
    setClientSize(712, 530);
    setColor(TColor::clBtnFace);
    setFont({ .name = QStringLiteral("Tahoma"), .height = -11, .color = TColor::clWindowText });
    OnCreate = slot(this, &TForm1::FormCreate);

    // The scene, from the bottom of the stacking order up.
    // clang-format off
    Image1       = placeImage (this, this,   boardPlace);
    img2         = placeImage (this, this,   wallPlace);
    SpeedButton1 = placeButton(this, this,   {174, 472, 134,  24}, QStringLiteral("Добавить перегородку"), captionFont);
    SpeedButton2 = placeButton(this, this,   {448, 472,  77,  24}, QStringLiteral("Правила"), captionFont);
    Image2       = placeImage (this, this,   pawnPlaces[0]);
    Image3       = placeImage (this, this,   pawnPlaces[1]);
    Image4       = placeImage (this, this,   pawnPlaces[2]);
    Image5       = placeImage (this, this,   pawnPlaces[3]);
    Panel1       = new TPanel(this);
    Panel1->setParent(this);
    Panel1->setBounds(0, 0, 89, 81);
    Panel1->setColor(TColor::clWhite);
    Image6       = placeImage (this, Panel1, rulesPlace);
    SpeedButton3 = placeButton(this, Panel1, {689,   0,  23,  22}, QStringLiteral("X"), closeFont);
    // clang-format on

    // What a screen reader calls the pieces; the buttons go by their captions, and the wall
    // template, never shown, has no name, so that it is left out.
    Image1->setAccessibleName(QStringLiteral("Игровое поле"));
    Image2->setAccessibleName(QStringLiteral("Светлая деревянная фишка"));
    Image3->setAccessibleName(QStringLiteral("Красная фишка"));
    Image4->setAccessibleName(QStringLiteral("Жёлтая фишка"));
    Image5->setAccessibleName(QStringLiteral("Оранжево-коричневая фишка"));
    Image6->setAccessibleName(QStringLiteral("Правила игры"));
    // The rules are read out line by line from where the sheet prints them.
    Image6->setPrintedText(rulessheet::printedLines);
    // "X" would be read out as a letter: the name says what it does.
    SpeedButton3->setAccessibleName(QStringLiteral("Закрыть правила"));

    img2->setVisible(false);
    for (TImage* pawn : { Image2, Image3, Image4, Image5 }) {
        pawn->OnMouseDown = slot(this, &TForm1::img1MouseDown);
        pawn->OnMouseMove = slot(this, &TForm1::img1MouseMove);
        pawn->OnMouseUp = slot(this, &TForm1::img1MouseUp);
    }
    SpeedButton1->OnClick = slot(this, &TForm1::Button1Click);
    SpeedButton2->OnClick = slot(this, &TForm1::SpeedButton2Click);
    SpeedButton3->OnClick = slot(this, &TForm1::SpeedButton3Click);
}

AheadPicture TForm1::boardPicture()
{
    return aheadPicture(boardPlace);
}

std::vector<AheadPicture> TForm1::pawnPictures()
{
    std::vector<AheadPicture> pawns;
    for (const PicturePlace& place : pawnPlaces)
        pawns.push_back(aheadPicture(place));
    return pawns;
}

void TForm1::FormCreate(TObject*)
{
    Panel1->setVisible(false);
    Panel1->setAlign(TAlign::alClient);
}

void TForm1::Button1Click(TObject*)
{
    auto* wall = new TImage(this);
    wall->setParent(this);
    wall->setTop(height() / 2);
    wall->setLeft(width() / 2);
    wall->picture().assign(img2->picture());
    wall->setStretch(true);
    wall->setWidth(80);
    wall->setHeight(10);
    wall->OnMouseDown = slot(this, &TForm1::img1MouseDown);
    wall->OnMouseUp = slot(this, &TForm1::img1MouseUp);
    wall->OnMouseMove = slot(this, &TForm1::img1MouseMove);
    wall->OnDblClick = slot(this, &TForm1::img1DblClick);
    wall->setAccessibleName(wallName(QStringLiteral("Перегородка %1").arg(++m_wallsAdded), false));
}

void TForm1::SpeedButton2Click(TObject*)
{
    Panel1->setVisible(true);
}

void TForm1::SpeedButton3Click(TObject*)
{
    Panel1->setVisible(false);
}

void TForm1::img1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    DragActive = true;
    GrabX = X;
    GrabY = Y;
}

void TForm1::img1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    // Nothing moves unless a button is held, whatever became of the last release.
    if (!DragActive || !(Shift & (ssLeft | ssRight | ssMiddle)))
        return;
    TImage* piece = as<TImage>(Sender);
    piece->setLeft(piece->left() + X - GrabX);
    piece->setTop(piece->top() + Y - GrabY);
}

void TForm1::img1MouseUp(TObject* Sender, TMouseButton, TShiftState, int, int)
{
    DragActive = false;
    if (auto* piece = dynamic_cast<TControl*>(Sender))
        bringBackInside(piece);
}

void TForm1::img1DblClick(TObject* Sender)
{
    TImage* wall = as<TImage>(Sender);
    // The picture is loaded before the box changes, so that a failed load leaves the wall
    // exactly as it was.
    if (wall->height() == 10) {
        wall->picture().loadFromFile(dataFile(QStringLiteral("02.png")));
        wall->setHeight(80);
        wall->setWidth(10);
        wall->setLeft(wall->left() + 40);
        wall->setTop(wall->top() - 40);
    } else {
        wall->picture().loadFromFile(dataFile(QStringLiteral("01.png")));
        wall->setLeft(wall->left() - 40);
        wall->setTop(wall->top() + 40);
        wall->setWidth(80);
        wall->setHeight(10);
    }
    const QString numbered = wall->accessibleName().section(QLatin1Char(','), 0, 0);
    wall->setAccessibleName(wallName(numbered, wall->height() > wall->width()));
}
