// The behaviour groups with the Windows program under Wine, on X11 with openbox.

#include "rungroups.h"
#include "winesession.h"

int main(int argc, char** argv)
{
    return runGroups<WineSession>(argc, argv);
}
