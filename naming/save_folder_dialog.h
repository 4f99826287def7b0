#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "naming/drive_folders.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmora {

// The question before a missing directory is created; true for yes.
bool ConfirmCreateDirectory(QWidget& parent);

// The select-directory dialog: browse the drives and their folders, or type a
// path. OK with a directory that does not exist asks first; no keeps the
// dialog open. Opening a folder makes it the process's current folder and its
// drive's current folder in `driveFolders`.
class SelectDirectoryDialog : public QDialog {
    Q_OBJECT
public:
    using Confirmation = std::function<bool(QWidget& parent)>;

    // The start folder is made absolute against the current folder; one that
    // cannot be entered opens its drive's current folder instead.
    SelectDirectoryDialog(const std::string& startFolder, DriveFolders& driveFolders, QWidget* parent = nullptr);

    void SetConfirmation(Confirmation confirm) { confirm_ = std::move(confirm); }
    // Shows the folder in the tree and puts its path into the name box; false
    // when it cannot be entered, nothing changing then.
    bool OpenFolder(const std::string& folder);
    std::string OpenedFolder() const { return openedFolder_; }
    // The chosen directory: the name box's text, a relative name taken within
    // the opened folder; empty for an empty box.
    std::string Directory() const;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildDesign();
    void FillTree(const QString& folder);
    void FillFiles(const QString& folder);
    void ChooseDrive(int index);
    // Its current folder, or its root when none was opened or it is gone.
    void OpenDrive(const std::string& drive);

    // The design's controls, found by these names as objects too.
    QLabel* lblDirectoryName = nullptr;
    QLineEdit* txtDirectoryName = nullptr;
    QLabel* lblDirectories = nullptr;
    QTreeWidget* tvwDirectories = nullptr;
    QLabel* lblFiles = nullptr;
    QListWidget* lstFiles = nullptr;
    QLabel* lblDrives = nullptr;
    QComboBox* cboDrives = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    DriveFolders& driveFolders_;
    std::vector<std::string> drives_;
    std::string openedFolder_;
    Confirmation confirm_ = ConfirmCreateDirectory;
};

// cmdSaveFolderClick's choice: the dialog started at the folder text; after OK
// the chosen directory, created with its missing parents (a failure to create
// it is left to the captures to report); nothing when cancelled. Throws
// PlatformError when an empty name was confirmed. The drives' current folders
// are the parent's (DriveFolders::KeptOn), kept from one choice to the next.
std::optional<std::string> ChooseSaveFolder(const std::string& folderText, QWidget* parent);

}  // namespace velmora
