/*
 * Sets up the application, registers the standard widget classes, creates the main window into
 * Form1 and runs the event loop.
 */
#include "app/Picsifter.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/StandardClasses.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->SetTitle("Picsift");
    RegisterStandardClasses();
    Application->SetDesktopId(PICSIFT_DESKTOP_ID);
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
