#ifndef BREVANTA_TESTS_TESTMAIN_H
#define BREVANTA_TESTS_TESTMAIN_H

#include "toolkit/tapplication.h"

#include <QtTest>

// The tests run under the program's own application object, so that errors leaving a
// handler reach the error box exactly as in the program.
#define BREVANTA_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        TApplication application(argc, argv);                                                      \
        Application->initialize();                                                                 \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

#endif // BREVANTA_TESTS_TESTMAIN_H
