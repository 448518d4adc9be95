#include "filelist/DDListBox.h"

#include "platform/runtime/FindFiles.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Layout.h"

#include <filesystem>
#include <functional>
#include <unordered_set>

TDDListBox::TDDListBox(TComponent* AOwner) : TListBox(AOwner)
{
    SetDirectory("");
    FLastIndex = -1;  // nothing shown yet: the first hover over any entry shows it
    FShowJPG = true;
    SetSorted(true);
    SetPopupMenu(BuildPopupMenu());
    InitFileOperation();
}

void TDDListBox::SetDirectory(const std::string& Value)
{
    if (Value != FDirectory)
        LoadDirectory(Value);
}

void TDDListBox::LoadDirectory(const std::string& Path)
{
    Items().Clear();
    // The entries are new: the one at the position last shown is another photo and must show on hover.
    // The preview keeps its picture until another is shown.
    FLastIndex = -1;
    if (Path.empty()) {
        FDirectory.clear();  // no directory yet: an empty list, as after construction
        return;
    }
    FDirectory = Path.back() == '/' ? Path : Path + "/";
    TSearchRec search;
    Items().BeginUpdate();  // one sort for the whole directory, not one insertion per name
    try {
        if (FindFirst(FDirectory + "*.jpg", faAnyFile, search) == 0) {
            do
                Items().Add(search.Name);
            while (FindNext(search) == 0);
        }
    } catch (...) {
        FindClose(search);
        Items().EndUpdate();
        throw;
    }
    FindClose(search);
    Items().EndUpdate();
}

// After a file operation the list cannot tell which of its names still have a file: some may have gone
// before a failure, others arrived through another list, or by other hands since the folder was read. It
// reads the folder again; the entries that were selected and current stay so where their names are still
// there, and the list keeps its scroll position.
void TDDListBox::ReloadDirectoryKeepingSelection()
{
    const std::string current = ItemIndex() >= 0 && ItemIndex() < Items().Count() ? Items()[ItemIndex()] : "";
    std::unordered_set<std::string> selected;
    if (MultiSelect())
        for (int i = 0; i < Items().Count(); ++i)
            if (Selected(i))
                selected.insert(Items()[i]);
    const int top = TopIndex();
    LoadDirectory(FDirectory);
    SetTopIndex(top);
    if (!selected.empty())
        for (int i = 0; i < Items().Count(); ++i)
            if (selected.count(Items()[i]))
                SetSelected(i, true);
    SetItemIndex(current.empty() ? -1 : Items().IndexOf(current));
}

namespace {
void VisitFileLists(TWinControl* control, const std::function<void(TDDListBox*)>& visit)
{
    for (int i = 0; i < control->ControlCount(); ++i) {
        TControl* child = control->Controls(i);
        if (auto* list = dynamic_cast<TDDListBox*>(child))
            visit(list);
        else if (auto* container = dynamic_cast<TWinControl*>(child))
            VisitFileLists(container, visit);
    }
}

bool SameFolder(const std::string& a, const std::string& b)
{
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}
}  // namespace

std::vector<TDDListBox*> TDDListBox::FileListsOfWindow()
{
    TWinControl* window = this;
    while (window->Parent())
        window = window->Parent();
    std::vector<TDDListBox*> lists;
    if (window == this)
        lists.push_back(this);
    else
        VisitFileLists(window, [&](TDDListBox* list) { lists.push_back(list); });
    return lists;
}

// A list that shows a folder the program has just changed would otherwise offer names whose files are
// gone and hide the ones that arrived: the other pane may show the destination of a drop or a rename,
// or the same folder as this one.
void TDDListBox::RefreshListsShowing(const std::vector<std::string>& Folders)
{
    for (TDDListBox* list : FileListsOfWindow()) {
        bool shows = list == this;  // the list that ran the operation, also one without a folder
        for (const std::string& folder : Folders)
            shows = shows || (!list->FDirectory.empty() && !folder.empty() && SameFolder(list->FDirectory, folder));
        if (shows)
            list->ReloadDirectoryKeepingSelection();
    }
}

bool TDDListBox::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context)
{
    if (name == "Image")
        context.WhenCreated(value.Text(), [this](TComponent* c) { SetImage(dynamic_cast<TImage*>(c)); });
    else if (name == "ShowJPG")
        SetShowJPG(value.Bool());
    else if (name == "Directory")
        SetDirectory(value.Text());
    else if (name == "Action") {
        static const char* const names[] = {"taNone", "taCopy", "taMove", "taDelete", "taRename"};
        for (int i = 0; i < 5; ++i)
            if (value.Text() == names[i])
                SetAction(static_cast<TAction>(i));
    } else
        return TListBox::SetProperty(name, value, context);
    return true;
}
