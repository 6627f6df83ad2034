// The behaviour groups on X11 with openbox.

#include "rungroups.h"
#include "x11session.h"

int main(int argc, char** argv)
{
    return runGroups<X11Session>(argc, argv);
}
