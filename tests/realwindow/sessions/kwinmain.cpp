// The behaviour groups under KWin.

#include "kwinsession.h"
#include "rungroups.h"

int main(int argc, char** argv)
{
    return runGroups<KWinSession>(argc, argv);
}
