/*
 * Calls warmUp before the application object exists, then creates Form1 and returns run()'s exit
 * code.
 */
#include "Unit1.h"
#include "toolkit/tapplication.h"
#include "warmup.h"

int main(int argc, char** argv)
{
    warmUp(argc, argv);
    TApplication application(argc, argv);
    Application->initialize();
    Application->setMainFormOnTaskBar(true);
    Application->createForm(Form1);
    return Application->run();
}
