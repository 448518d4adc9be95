/*
 * Lists a fixed "/" entry, the home folder and user-mounted volumes in a combo box, keeping each
 * entry's root path in FRoots at the same index as its item. Refresh rebuilds both and keeps the
 * volume that was shown. ShowDriveOf quietly selects the entry whose root most closely holds a
 * path. ChooseDrive moves the linked directory list, whose follower callback then calls
 * ShowDriveOf back.
 */
#include "platform/widgets/DriveComboBox.h"

#include <QComboBox>
#include <QDir>
#include <QStorageInfo>
#include <algorithm>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/DirectoryListBox.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/Layout.h"

namespace {

bool IsUserVolume(const QString& root)
{
    return root.startsWith("/media/") || root.startsWith("/run/media/") || root == "/mnt" || root.startsWith("/mnt/");
}

// True when path lies at or under root; "/mnt" holds "/mnt/usb" but not "/mnt2", because the
// prefix must end in "/".
bool Holds(const std::string& root, const std::string& path)
{
    return root == "/" || path == root || path.rfind(root + "/", 0) == 0;
}

// Reads the volumes again each time the list opens, so a card inserted meanwhile shows.
class DriveView : public QComboBox {
public:
    TDriveComboBox* Owner = nullptr;
    void showPopup() override
    {
        Owner->Refresh();
        QComboBox::showPopup();
    }
};

DriveView& ViewOf(const TDriveComboBox& combo)
{
    return *static_cast<DriveView*>(combo.Widget(PlatformOnly()));
}

}  // namespace

TDriveComboBox::TDriveComboBox(TComponent* AOwner) : TWinControl(AOwner, new DriveView)
{
    DriveView& view = ViewOf(*this);
    view.Owner = this;
    QObject::connect(&view, &QComboBox::activated, [this](int index) { RunReportingErrors([&] { ChooseDrive(index); }); });
    Refresh();
}

void TDriveComboBox::Refresh()
{
    // Remembered by root so the selection survives the rebuild; it is empty on the first call,
    // when the combo has no items yet, and then falls back to "/".
    std::string shown = Drive();
    std::vector<std::pair<std::string, QString>> drives{{"/", "/"}};
    QString home = QDir::homePath();
    if (home != "/")
        drives.emplace_back(home.toStdString(), "Home (" + home + ")");
    std::vector<std::pair<std::string, QString>> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        QString root = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || !IsUserVolume(root))
            continue;
        QString name = volume.displayName();
        volumes.emplace_back(root.toStdString(), name == root ? root : name + " (" + root + ")");
    }
    // Pairs sort by root path first, so volumes appear in path order after "/" and home.
    std::sort(volumes.begin(), volumes.end());
    drives.insert(drives.end(), volumes.begin(), volumes.end());

    DriveView& view = ViewOf(*this);
    // Clearing and refilling would otherwise emit index changes for a selection the user never
    // made.
    QSignalBlocker block(view);
    view.clear();
    FRoots.clear();
    for (auto& [root, label] : drives) {
        FRoots.push_back(root);
        view.addItem(label);
    }
    ShowDriveOf(shown.empty() ? "/" : shown);
}

std::string TDriveComboBox::Drive() const
{
    int index = ViewOf(*this).currentIndex();
    return index >= 0 && index < static_cast<int>(FRoots.size()) ? FRoots[index] : std::string();
}

void TDriveComboBox::ShowDriveOf(const std::string& path)
{
    // Every root that holds path is considered and the longest wins; with roots "/", "/home/u" and
    // "/media/u/CARD", the path "/media/u/CARD/pics" selects index 2. Among equal lengths the
    // later one wins.
    int best = 0;
    for (int i = 0; i < static_cast<int>(FRoots.size()); ++i)
        if (Holds(FRoots[i], path) && FRoots[i].size() >= FRoots[best].size())
            best = i;
    QSignalBlocker block(ViewOf(*this));
    ViewOf(*this).setCurrentIndex(best);
}

void TDriveComboBox::ChooseDrive(int index)
{
    if (index < 0 || index >= static_cast<int>(FRoots.size()))
        return;
    ViewOf(*this).setCurrentIndex(index);
    if (FDirList)
        FDirList->SetDirectory(FRoots[index]);
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list)
{
    FDirList = list;
    if (list) {
        // Replaces any follower the list had, so only the latest combo box linked to it tracks it.
        list->SetDriveFollower([this](const std::string& directory) { ShowDriveOf(directory); });
        ShowDriveOf(list->Directory());
    }
}

bool TDriveComboBox::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context)
{
    if (name == "DirList")
        context.WhenCreated(value.Text(), [this](TComponent* c) { SetDirList(dynamic_cast<TDirectoryListBox*>(c)); });
    else
        return TWinControl::SetProperty(name, value, context);
    return true;
}
