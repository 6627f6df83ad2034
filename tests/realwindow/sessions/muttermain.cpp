// The behaviour groups under mutter.

#include "muttersession.h"
#include "rungroups.h"

int main(int argc, char** argv)
{
    return runGroups<MutterSession>(argc, argv);
}
