/*
 * Shows a dialog for choosing the save folder and creates the chosen folder. OpenFolder is the
 * hub: the start folder, an activated tree item and a chosen drive all go through it, and it sets
 * the opened folder, the process's current folder, the drive's remembered folder and the controls
 * together. The name field may then be edited freely; Directory turns its text into the result,
 * and accept asks before letting a missing folder through. ChooseSaveFolder runs the dialog and
 * creates the folder after it closes.
 */
#include "naming/save_folder_dialog.h"

#include <algorithm>
#include <filesystem>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

#include "naming/reachable_drives.h"
#include "platform/platform_error.h"
#include "widgets/bit_button.h"
#include "widgets/glyphs.h"
#include "widgets/named.h"
#include "widgets/screen_centre.h"
#include "widgets/ui_font.h"

namespace velmora {

namespace {

// The tree's form of a folder: absolute, clean, no trailing "/" but for the root.
QString TreeForm(const QString& folder)
{
    // A relative folder is taken from the process's current folder, which OpenFolder changes.
    return QDir::cleanPath(QDir::current().absoluteFilePath(folder));
}

bool IsEnterableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isExecutable() && info.isReadable();
}

QString ExpandHome(const QString& text)
{
    if (text == "~") {
        return QDir::homePath();
    }
    if (text.startsWith("~/")) {
        // mid(1) keeps the "/": "~/shots" becomes the home folder plus "/shots". A form such as
        // "~user" is left alone.
        return QDir::homePath() + text.mid(1);
    }
    return text;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = Named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

// Each tree item carries its full path under this role, since its text is just the last part.
constexpr int FolderPathRole = Qt::UserRole;

}  // namespace

bool ConfirmCreateDirectory(QWidget& parent)
{
    QMessageBox box(QMessageBox::Question, "確認", "指定されたディレクトリが存在しません。作成しますか？",
                    QMessageBox::NoButton, &parent);
    QPushButton* yes = box.addButton("はい(&Y)", QMessageBox::YesRole);
    QPushButton* no = box.addButton("いいえ(&N)", QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape and the window's close button then count as a no.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

SelectDirectoryDialog::SelectDirectoryDialog(const std::string& startFolder, DriveFolders& driveFolders,
                                             QWidget* parent)
    : QDialog(parent), driveFolders_(driveFolders), drives_(ReachableDrives())
{
    BuildDesign();
    const QString start = TreeForm(ExpandHome(QString::fromStdString(startFolder)));
    // A start folder that cannot be entered still decides the drive: the current folder is opened
    // if it lies on that drive, else the drive's remembered folder or its top. With "/mnt/usb" a
    // drive, "/mnt/usb/gone" as start and "/mnt/usb/pics" current, "/mnt/usb/pics" is opened.
    if (!OpenFolder(start.toStdString())) {
        const std::string drive = DriveOf(start.toStdString(), drives_);
        const std::string current = TreeForm(QDir::currentPath()).toStdString();
        if (DriveOf(current, drives_) == drive) {
            OpenFolder(current);
        } else {
            OpenDrive(drive);
        }
    }
    tvwDirectories->setFocus();
}

void SelectDirectoryDialog::BuildDesign()
{
    setObjectName("SelectDirDlg");
    setWindowTitle("ディレクトリの選択");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(UiFont());
    setFixedSize(424, 255);

    lblDirectoryName = MakeLabel(this, "lblDirectoryName", "ディレクトリ名(&N):", {8, 6, 200, 14});
    txtDirectoryName = Named(new QLineEdit(this), "txtDirectoryName");
    txtDirectoryName->setGeometry(8, 21, 408, 20);
    lblDirectoryName->setBuddy(txtDirectoryName);

    lblDirectories = MakeLabel(this, "lblDirectories", "ディレクトリ(&D):", {8, 48, 200, 14});
    tvwDirectories = Named(new QTreeWidget(this), "tvwDirectories");
    tvwDirectories->setGeometry(8, 63, 200, 152);
    tvwDirectories->setHeaderHidden(true);
    tvwDirectories->setRootIsDecorated(false);
    // The user cannot fold items, so the whole chain stays in view; activating one opens its
    // folder instead.
    tvwDirectories->setItemsExpandable(false);
    tvwDirectories->setIndentation(10);
    tvwDirectories->setIconSize(QSize(GlyphSize, GlyphSize));
    lblDirectories->setBuddy(tvwDirectories);
    connect(tvwDirectories, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { OpenFolder(item->data(0, FolderPathRole).toString().toStdString()); });

    lblFiles = MakeLabel(this, "lblFiles", "ファイル(&F): (*.*)", {216, 48, 200, 14});
    lstFiles = Named(new QListWidget(this), "lstFiles");
    lstFiles->setGeometry(216, 63, 200, 152);
    // For information only, greyed.
    lstFiles->setEnabled(false);

    lblDrives = MakeLabel(this, "lblDrives", "ドライブ(&R):", {8, 218, 200, 14});
    cboDrives = Named(new QComboBox(this), "cboDrives");
    cboDrives->setGeometry(8, 232, 200, 20);
    // Items stand in the order of drives_, so an index in the box is also one into drives_;
    // OpenFolder and ChooseDrive rely on it.
    for (const std::string& drive : drives_) {
        cboDrives->addItem(QString::fromStdString(drive));
    }
    lblDrives->setBuddy(cboDrives);
    // activated comes from the user's choice alone, so setCurrentIndex in OpenFolder does not lead
    // back into ChooseDrive.
    connect(cboDrives, &QComboBox::activated, this, &SelectDirectoryDialog::ChooseDrive);

    cmdOK = Named(new BitButton("OK", std::nullopt, this), "cmdOK");
    cmdOK->setGeometry(256, 227, 75, 25);
    cmdOK->setDefault(true);
    cmdCancel = Named(new BitButton("キャンセル", std::nullopt, this), "cmdCancel");
    cmdCancel->setGeometry(341, 227, 75, 25);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &SelectDirectoryDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &SelectDirectoryDialog::reject);

    setTabOrder(txtDirectoryName, tvwDirectories);
    setTabOrder(tvwDirectories, cboDrives);
    setTabOrder(cboDrives, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
}

bool SelectDirectoryDialog::OpenFolder(const std::string& folder)
{
    const QString path = TreeForm(QString::fromStdString(folder));
    // Checked before anything changes, so on false the dialog still shows the folder opened
    // before.
    if (!IsEnterableFolder(path)) {
        return false;
    }
    openedFolder_ = path.toStdString();
    // The current folder belongs to the whole process and is not put back on cancel; a later
    // dialog may fall back to it.
    QDir::setCurrent(path);
    const std::string drive = DriveOf(openedFolder_, drives_);
    driveFolders_.Remember(drive, openedFolder_);
    // DriveOf gives an entry of drives_ or "/", which ReachableDrives puts first, so the search
    // finds it.
    const auto driveIndex = std::find(drives_.begin(), drives_.end(), drive) - drives_.begin();
    cboDrives->setCurrentIndex(static_cast<int>(driveIndex));
    FillTree(path);
    FillFiles(path);
    txtDirectoryName->setText(path);
    // Selected whole, so that typing replaces the path.
    txtDirectoryName->selectAll();
    return true;
}

void SelectDirectoryDialog::FillTree(const QString& folder)
{
    tvwDirectories->clear();
    // The chain from the root down to the opened folder, then its subfolders.
    QStringList chain;
    // cdUp moves toward the root, so each folder is put in front: "/home/user" gives "/", "/home",
    // "/home/user".
    for (QDir dir(folder);; dir.cdUp()) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot()) {
            break;
        }
    }
    QTreeWidgetItem* parent = nullptr;
    for (const QString& path : chain) {
        // fileName() of the root is empty, so the root's text is given here.
        const QString name = path == "/" ? "/" : QFileInfo(path).fileName();
        auto* item = parent == nullptr ? new QTreeWidgetItem(tvwDirectories) : new QTreeWidgetItem(parent);
        item->setText(0, name);
        item->setIcon(0, GlyphIcon(Glyph::FolderOpened));
        item->setData(0, FolderPathRole, path);
        parent = item;
    }
    // parent is now the opened folder's item, and the subfolders hang below it. Hidden ones are
    // left out, as QDir::Hidden is not asked for.
    const QStringList subfolders =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders) {
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, name);
        item->setIcon(0, GlyphIcon(Glyph::FolderClosed));
        item->setData(0, FolderPathRole, QDir(folder).absoluteFilePath(name));
    }
    tvwDirectories->expandAll();
    tvwDirectories->setCurrentItem(parent);
}

void SelectDirectoryDialog::FillFiles(const QString& folder)
{
    lstFiles->clear();
    lstFiles->addItems(QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void SelectDirectoryDialog::ChooseDrive(int index)
{
    OpenDrive(drives_.at(static_cast<size_t>(index)));
}

void SelectDirectoryDialog::OpenDrive(const std::string& drive)
{
    const std::optional<std::string> current = driveFolders_.Find(drive);
    // The remembered folder may have been removed or closed to the user since; the drive's top is
    // then opened instead.
    if (!current || !OpenFolder(*current)) {
        OpenFolder(drive);
    }
}

std::string SelectDirectoryDialog::Directory() const
{
    const QString text = ExpandHome(txtDirectoryName->text());
    // Absolute text goes back without cleaning, and empty text stays empty for ChooseSaveFolder to
    // refuse.
    if (text.isEmpty() || QDir::isAbsolutePath(text)) {
        return text.toStdString();
    }
    // Relative text counts from the opened folder: "new/../shots" with "/home/user" open gives
    // "/home/user/shots".
    return QDir::cleanPath(QDir(QString::fromStdString(openedFolder_)).absoluteFilePath(text)).toStdString();
}

void SelectDirectoryDialog::accept()
{
    // A path that names a file is asked about too, since it is no directory. A no keeps the dialog
    // open with its text; a yes creates nothing yet.
    if (!QFileInfo(QString::fromStdString(Directory())).isDir() && !confirm_(*this)) {
        return;
    }
    QDialog::accept();
}

void SelectDirectoryDialog::showEvent(QShowEvent* event)
{
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

std::optional<std::string> ChooseSaveFolder(const std::string& folderText, QWidget* parent)
{
    // Declared before the dialog, which keeps a reference to it. It serves when there is no window
    // to keep the folders on, and is gone on return.
    DriveFolders unkept;
    SelectDirectoryDialog dialog(folderText, parent == nullptr ? unkept : DriveFolders::KeptOn(*parent), parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const std::string directory = dialog.Directory();
    if (directory.empty()) {
        throw PlatformError("ディレクトリを作成できません");
    }
    std::error_code ignored;
    // Makes missing parents too and leaves an existing folder as it is. An error is not reported
    // here: the path is returned either way.
    std::filesystem::create_directories(directory, ignored);
    return directory;
}

}  // namespace velmora
