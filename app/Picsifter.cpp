/*
 * Builds the main window from its layout and wires its two panes: a change of folder in a pane's
 * directory list points that pane's file list at the folder. Form1 starts null; the program's main
 * passes it to CreateForm.
 */
#include "app/Picsifter.h"

#include "filelist/DDListBox.h"
#include "platform/widgets/DirectoryListBox.h"
#include "platform/widgets/DriveComboBox.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ShortCuts.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner)
{
    // The class and both handlers are registered before the layout is loaded, since the layout
    // names them.
    RegisterComponentClass<TDDListBox>("TDDListBox");
    RegisterHandler("DirectoryListBox2Change", [this](TObject* Sender) { DirectoryListBox2Change(Sender); });
    RegisterHandler("DirectoryListBox3Change", [this](TObject* Sender) { DirectoryListBox3Change(Sender); });
    LoadFromLayout(":/app/Picsifter.layout");
    // Each pointer stays null until it is bound to the layout's control of that name.
    Bind(Panel2, "Panel2");
    Bind(Panel3, "Panel3");
    Bind(DriveComboBox2, "DriveComboBox2");
    Bind(DriveComboBox3, "DriveComboBox3");
    Bind(DirectoryListBox2, "DirectoryListBox2");
    Bind(DirectoryListBox3, "DirectoryListBox3");
    Bind(DDListBox2, "DDListBox2");
    Bind(DDListBox3, "DDListBox3");
    Bind(Image2, "Image2");
    Bind(Image3, "Image3");
    Bind(Memo1, "Memo1");
    // Whichever control has the focus: the history of file operations is the program's, not a list's.
    AddShortCut(ShortCut('Z', ssCtrl), [this](TObject*) { DDListBox2->UndoFileOperation(); });
    // Redo goes through the same list as undo, so both walk one history.
    AddShortCut(ShortCut('Z', TShiftState(ssCtrl | ssShift)), [this](TObject*) { DDListBox2->RedoFileOperation(); });
}

void TForm1::DirectoryListBox2Change(TObject*)
{
    DDListBox2->SetDirectory(DirectoryListBox2->Directory());
}

void TForm1::DirectoryListBox3Change(TObject*)
{
    DDListBox3->SetDirectory(DirectoryListBox3->Directory());
}
