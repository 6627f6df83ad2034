/*
 * Gives a new panel its starting size, 185 by 41.
 */
#include "tpanel.h"

TPanel::TPanel(TWinControl* owner)
    : TWinControl(owner)
{
    setBounds(0, 0, 185, 41);
}
