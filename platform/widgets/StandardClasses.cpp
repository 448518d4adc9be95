/*
 * Registers each standard control class under its class name so layout files can create it, doing
 * so once per process however often it is called.
 */
#include "platform/widgets/StandardClasses.h"

#include "platform/widgets/Bevel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/DirectoryListBox.h"
#include "platform/widgets/DriveComboBox.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/Menus.h"
#include "platform/widgets/Panel.h"

void RegisterStandardClasses()
{
    // The function-local static runs the lambda only on the first call. The language guarantees
    // this initialisation happens once even if calls race, and later calls skip the registrations
    // entirely.
    static const bool registered = [] {
        RegisterComponentClass<TPanel>("TPanel");
        RegisterComponentClass<TMemo>("TMemo");
        RegisterComponentClass<TImage>("TImage");
        RegisterComponentClass<TListBox>("TListBox");
        RegisterComponentClass<TDriveComboBox>("TDriveComboBox");
        RegisterComponentClass<TDirectoryListBox>("TDirectoryListBox");
        RegisterComponentClass<TPopupMenu>("TPopupMenu");
        RegisterComponentClass<TMenuItem>("TMenuItem");
        RegisterComponentClass<TEdit>("TEdit");
        RegisterComponentClass<TButton>("TButton");
        RegisterComponentClass<TBevel>("TBevel");
        // The value exists only to give the static something to hold.
        return true;
    }();
    (void)registered;
}
