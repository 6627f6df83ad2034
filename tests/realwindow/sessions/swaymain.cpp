// The behaviour groups under sway.

#include "rungroups.h"
#include "swaysession.h"

int main(int argc, char** argv)
{
    return runGroups<SwaySession>(argc, argv);
}
