#include "Unit1.h"
#include "toolkit/tapplication.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    Application->initialize();
    Application->setMainFormOnTaskBar(true);
    Application->createForm(Form1);
    return Application->run();
}
