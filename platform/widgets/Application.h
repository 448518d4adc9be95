#pragma once
#include <memory>
#include <string>

#include "platform/widgets/Component.h"

class QApplication;
class TForm;

// The application object: owns the forms, runs the message loop and shows, in a message box, every
// failure that leaves an event handler; the program then goes on.
class TApplication : public TComponent {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void Initialize();
    // The reverse-DNS id the program is installed under. Every window then carries the icon of that name
    // from the desktop's icon theme, or the copy built into the program (:/icons/ID.svg) where the theme
    // has none; Wayland compositors match the windows to the desktop file ID.desktop.
    void SetDesktopId(const std::string& id);
    // Creates a form owned by the application; the first one created is the main form.
    template <class T>
    void CreateForm(T*& reference)
    {
        reference = new T(this);
        if (!FMainForm)
            FMainForm = reference;
    }
    // The program's name, in the title of the message boxes.
    void SetTitle(const std::string& title);
    // Shows the main form and runs the message loop until it closes.
    void Run();
    TForm* MainForm() const { return FMainForm; }

private:
    std::unique_ptr<QApplication> FQApplication;
    TForm* FMainForm = nullptr;
};

extern TApplication* Application;
