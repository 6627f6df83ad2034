#ifndef BREVANTA_TESTS_REALWINDOW_GROUPS_RUNGROUPS_H
#define BREVANTA_TESTS_REALWINDOW_GROUPS_RUNGROUPS_H

#include "desktopsession.h"

#include <functional>
#include <memory>

// Runs the behaviour groups (the test functions named on the command line, all of them when
// none is) against one desktop's session; returns QTest::qExec's status. A desktop's main file
// is only this:
//     int main(int argc, char** argv) { return runGroups<MySession>(argc, argv); }
// The session is made once the application object is up.
int runGroupsWith(
    const std::function<std::unique_ptr<DesktopSession>()>& makeSession, int argc, char** argv);

template <class Session> int runGroups(int argc, char** argv)
{
    return runGroupsWith([] { return std::make_unique<Session>(); }, argc, argv);
}

#endif // BREVANTA_TESTS_REALWINDOW_GROUPS_RUNGROUPS_H
