#include "filelist/DDListBox.h"
#include "platform/widgets/Menus.h"

TPopupMenu* TDDListBox::BuildPopupMenu()
{
    struct Row {
        const char* caption;
        bool checked;
        void (TDDListBox::*command)(TObject*);
    };
    static const Row rows[] = {
        {"&Zoom In", false, &TDDListBox::ZoomIn},     {"&Auto Show", true, &TDDListBox::AutoShowClick},
        {"&Rename", false, &TDDListBox::RenameClick}, {"&Sorted", true, &TDDListBox::SortedClick},
        {"-", false, nullptr},                        {"&Delete", false, &TDDListBox::DeleteClick},
    };
    FPopupMenu = new TPopupMenu(this);
    for (const Row& row : rows) {
        auto* item = new TMenuItem(FPopupMenu);
        item->SetCaption(row.caption);
        if (row.checked)
            item->SetChecked(true);
        if (row.command)
            item->OnClick = [this, command = row.command](TObject* Sender) { (this->*command)(Sender); };
        FPopupMenu->Add(item);
    }
    // Modes set by the layout or by code show too: the marks are read from the list as the menu opens.
    FPopupMenu->OnPopup = [this](TObject*) { ShowSwitches(); };
    return FPopupMenu;
}

// The two switches set every mode from the one the user sees, so that a mark never stands for a mixture.
void TDDListBox::AutoShowClick(TObject*)
{
    const bool autoShow = !FShowJPG;
    FShowJPG = autoShow;
    SetMultiSelect(!autoShow);
    ShowSwitches();
    // Back to one highlighted entry: the preview shows that one, not the last picture the selection left.
    if (autoShow)
        ShowCurrentPicture();
}

void TDDListBox::SortedClick(TObject*)
{
    Clear();
    SetSorted(!Sorted());
    ShowSwitches();
    LoadDirectory(FDirectory);
}

void TDDListBox::ShowSwitches()
{
    FPopupMenu->Items(1)->SetChecked(FShowJPG);
    FPopupMenu->Items(3)->SetChecked(Sorted());
}
