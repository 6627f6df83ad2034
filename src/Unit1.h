#ifndef BREVANTA_UNIT1_H
#define BREVANTA_UNIT1_H

#include "picture/decodeahead.h"
#include "toolkit/events.h"
#include "toolkit/tform.h"

#include <vector>

class TImage;
class TPanel;
class TSpeedButton;

// The main window: the board, the pawns, the walls and the rules overlay, and every handler.
class TForm1 : public TForm {
public:
    TForm1();

    // The pictures of the first frame and where they are drawn, from the layout the window is
    // made with, to be decoded while Qt starts up: the board photograph, and the pawns.
    static AheadPicture boardPicture();
    static std::vector<AheadPicture> pawnPictures();

    TImage* img2; // the hidden template that every new wall copies its picture from
    TImage* Image1; // the board
    TSpeedButton* SpeedButton1; // adds a wall
    TSpeedButton* SpeedButton2; // shows the rules
    TImage* Image2; // the pawns
    TImage* Image3;
    TImage* Image4;
    TImage* Image5;
    TPanel* Panel1; // the rules overlay
    TImage* Image6; // the rules picture
    TSpeedButton* SpeedButton3; // closes the rules

    void FormCreate(TObject* Sender);
    void Button1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    void img1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void img1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void img1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void img1DblClick(TObject* Sender);

private:
    int m_wallsAdded = 0; // numbers the walls for screen readers
};

extern TForm1* Form1;

// The drag in progress: set by a press on a piece, cleared by the release. The grab point is
// where the piece was pressed, in the piece's own coordinates.
extern bool DragActive;
extern int GrabX;
extern int GrabY;

#endif // BREVANTA_UNIT1_H
