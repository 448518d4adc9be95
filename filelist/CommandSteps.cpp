/*
 * Steps the file commands share: choosing names, acting in a folder and dropping removed entries.
 */
#include <algorithm>

#include "filelist/DDListBox.h"
#include "filelist/WorkingDirectory.h"
#include "platform/widgets/ErrorReport.h"

std::vector<std::string> TDDListBox::ChosenNames() const
{
    if (SelCount() < 2)
        return {Items()[ItemIndex()]};
    std::vector<std::string> names;
    for (int i = 0; i < Items().Count(); ++i)
        if (Selected(i))
            names.push_back(Items()[i]);
    return names;
}

bool TDDListBox::RunInFolder(const std::string& folder, TAction Action, const std::string& NameList)
{
    return RunReportingErrors([&] { MakeWorkingDirectory(folder); }) && RunFileOperation(Action, NameList);
}

void TDDListBox::RemoveChosenEntries(bool several)
{
    int first = ItemIndex();
    if (several) {
        // Deleting from the end keeps the indices still to visit valid; first ends at the lowest
        // selected entry.
        for (int i = Items().Count() - 1; i >= 0; --i)
            if (Selected(i)) {
                Items().Delete(i);
                first = i;
            }
    } else {
        Items().Delete(first);
    }
    // The entry before the first removed one becomes current: removing 5 leaves 4, and removing 0
    // leaves 0.
    SetItemIndex(std::max(0, first - 1));
}
