#include "Unit1.h"
#include "toolkit/tapplication.h"
#include "warmup.h"

int main(int argc, char** argv)
{
    WarmUp warmUp;
    TApplication application(argc, argv);
    warmUp.applicationIsUp();
    Application->initialize();
    Application->setMainFormOnTaskBar(true);
    Application->createForm(Form1);
    return Application->run();
}
