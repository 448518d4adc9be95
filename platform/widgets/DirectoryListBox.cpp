/*
 * Shows a directory as a QListWidget of rows: the root, each folder on the path down to the
 * current directory, then that directory's subfolders. Each row keeps its full path and depth as
 * item data. Fill rebuilds every row from FDirectory. SetDirectory checks a new path, stores it,
 * refills, then tells the drive follower and OnChange, in that order. Activating a row goes
 * through OpenRow to SetDirectory, and any failure is reported instead of being thrown into Qt.
 */
#include "platform/widgets/DirectoryListBox.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <unistd.h>

#include "platform/detail/PlatformOnly.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/NaturalOrder.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/Layout.h"

namespace {

// Item data roles: the row's absolute path, and its depth, which the delegate turns into
// indentation.
constexpr int kPathRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndent = 8;

// Paints each row with its left edge moved right by depth times kIndent pixels, so a depth-3 row
// starts 24 pixels in.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.adjust(index.data(kDepthRole).toInt() * kIndent, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

QListWidget& ViewOf(const TDirectoryListBox& list)
{
    return *static_cast<QListWidget*>(list.Widget(PlatformOnly()));
}

// Falls back to "/" when Qt reports no current path.
std::string CurrentDirectory()
{
    std::string path = QDir::currentPath().toStdString();
    return path.empty() ? "/" : path;
}

}  // namespace

TDirectoryListBox::TDirectoryListBox(TComponent* AOwner)
    : TWinControl(AOwner, new QListWidget), FDirectory(CurrentDirectory())
{
    QListWidget& view = ViewOf(*this);
    view.setItemDelegate(new IndentDelegate(&view));
    view.setUniformItemSizes(true);
    QObject::connect(&view, &QListWidget::itemActivated, [this](QListWidgetItem* item) {
        RunReportingErrors([&] { OpenRow(ViewOf(*this).row(item)); });
    });
    Fill();
}

void TDirectoryListBox::Loaded()
{
    // Queued rather than called from Loaded, so OnChange runs from the event loop; with the
    // viewport as context object, Qt drops the call if the view is gone by then.
    QTimer::singleShot(0, ViewOf(*this).viewport(), [this] {
        RunReportingErrors([this] {
            if (OnChange)
                OnChange(this);
        });
    });
}

void TDirectoryListBox::SetDirectory(const std::string& path)
{
    // Relative paths resolve against the current directory and are normalised: from "/home/u",
    // "../v" becomes "/home/v". Both checks throw before any state changes, so a failure leaves
    // the rows and FDirectory as they were.
    QString clean = QDir::cleanPath(QDir(QString::fromStdString(FDirectory)).absoluteFilePath(QString::fromStdString(path)));
    QDir dir(clean);
    if (!dir.exists())
        throw EFOpenError("The folder " + clean.toStdString() + " does not exist any more.");
    if (!dir.isReadable())
        throw EFOpenError("The folder " + clean.toStdString() + " cannot be read.");
    FDirectory = clean.toStdString();
    Fill();
    if (FDriveFollower)
        FDriveFollower(FDirectory);
    if (OnChange)
        OnChange(this);
}

void TDirectoryListBox::SetItemHeight(int height)
{
    // Each row gets its height when it is created, so the rows are rebuilt.
    FItemHeight = height;
    Fill();
}

int TDirectoryListBox::RowCount() const
{
    return ViewOf(*this).count();
}

std::string TDirectoryListBox::RowPath(int row) const
{
    return ViewOf(*this).item(row)->data(kPathRole).toString().toStdString();
}

void TDirectoryListBox::OpenRow(int row)
{
    // Rows outside 0 to RowCount()-1 are ignored, because RowPath needs a valid row.
    if (row >= 0 && row < RowCount())
        SetDirectory(RowPath(row));
}

void TDirectoryListBox::Fill()
{
    QListWidget& view = ViewOf(*this);
    view.clear();
    QStyle* style = QApplication::style();
    auto add = [&](const QString& text, const QString& path, int depth, QStyle::StandardPixmap icon) {
        auto* item = new QListWidgetItem(style->standardIcon(icon), text, &view);
        item->setData(kPathRole, path);
        item->setData(kDepthRole, depth);
        item->setSizeHint(QSize(0, FItemHeight));
        return item;
    };
    QString current = QString::fromStdString(FDirectory);
    // For "/home/u" this gives rows "/" (depth 0), "home" (1) and "u" (2), with "u" selected; its
    // subfolders follow at depth 3 in natural order.
    QStringList parts = current.split('/', Qt::SkipEmptyParts);
    add("/", "/", 0, QStyle::SP_DirOpenIcon);
    QString path;
    for (int i = 0; i < parts.size(); ++i) {
        path += "/" + parts[i];
        add(parts[i], path, i + 1, QStyle::SP_DirOpenIcon);
    }
    view.setCurrentRow(view.count() - 1);
    QStringList children = QDir(current).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::vector<std::string> names;
    for (const QString& child : children)
        names.push_back(child.toStdString());
    std::sort(names.begin(), names.end(), NaturalLess);
    // Keeps children of the root from getting a path that starts with "//".
    QString base = current == "/" ? "" : current;
    for (const std::string& name : names) {
        QString q = QString::fromStdString(name);
        add(q, base + "/" + q, static_cast<int>(parts.size()) + 1, QStyle::SP_DirIcon);
    }
}

bool TDirectoryListBox::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context)
{
    if (name == "ItemHeight")
        SetItemHeight(value.Int());
    else if (name == "OnChange")
        OnChange = context.Handler(value.Text());
    else
        return TWinControl::SetProperty(name, value, context);
    return true;
}
