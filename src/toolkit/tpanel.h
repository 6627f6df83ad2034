#ifndef BREVANTA_TOOLKIT_TPANEL_H
#define BREVANTA_TOOLKIT_TPANEL_H

#include "twincontrol.h"

// A plain panel with a window of its own, painted in its colour, without bevels or caption.
// Being a window, it covers every light control of its parent while it is shown.
class TPanel : public TWinControl {
public:
    explicit TPanel(TWinControl* owner);
};

#endif // BREVANTA_TOOLKIT_TPANEL_H
