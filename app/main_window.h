#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QMainWindow>
#include <QPoint>

#include "app/app_services.h"
#include "app/caption_flash.h"
#include "app/region_selector.h"
#include "capture/capture_command.h"
#include "hotkeys/hotkey_dispatcher.h"
#include "hotkeys/hotkey_labels.h"
#include "launch/file_opener.h"
#include "naming/file_naming.h"
#include "platform/capture_requests.h"
#include "settings/window_settings.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace velmora {

class AlignedClient;
class Bevel;
class BevelPanel;
class HintTracker;
class PreviewImage;
class StatusPanel;
class UpDown;

// The main window: the save folder, the naming controls, the after-capture
// options, the hotkey labels, the preview and the open commands. It turns its
// controls into the naming, a capture's options and the stored settings, and
// shows what the naming, the capture command and the hotkey labels give back.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window from its design, binds the hotkeys (BindHotkeys; its
    // errors leave the constructor, ending the start), then makes its native
    // window and loads the stored settings (FormCreate; its errors are shown
    // and the window goes on as far as it got). The window is not shown yet.
    explicit TfrmMain(const AppServices& services, QWidget* parent = nullptr);
    // Gives the hotkeys back before the window goes.
    ~TfrmMain() override;

    // The session ends (a logout, a shutdown, a termination signal): no capture
    // starts any more; once the one in progress has returned, the close's
    // settings are stored (a failure goes to standard error, as nobody is there
    // to read a box) and `then` runs. Does nothing once the window has closed
    // or has begun to end.
    void EndWithSession(std::function<void()> then);
    // The session manager asks for the settings now; the session may go on.
    void StoreSettingsForSession();
    // Once closed or ended with the session, the window stores nothing more.
    bool Closed() const;
    // Another start of the program asked for the window: shown, raised and activated.
    void BringToFront();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A press of a hotkey, or a capture another program handed over with the
    // answer its caller waits for: runs the capture for the hotkey's identifier.
    void HotkeyPressed(int32_t id, const CaptureAnswer& answer);
    // The answer is given once the file is saved, or before a failure's box shows.
    void CaptureAndSave(int32_t id, const CaptureAnswer& answer);
    CaptureOptions CaptureOptionsFromControls(CaptureTarget target);
    // The depth of the first checked capture-resolution item; 24 bits when none is.
    ColourDepth CheckedColourDepth();

    // The first number at or after the counter's start whose name is free in
    // the save folder becomes the counter, its up-down's position and the next name.
    void UpdateNextFileName();
    std::string SaveFolderText();

    // The height of pnlPreview, measured once at start: the preview switch
    // grows or shrinks the window by it.
    int32_t PreviewHeight = 0;

    // Controls, named as in the design.
    AlignedClient* client = nullptr;
    QWidget* Panel1 = nullptr;
    Bevel* Bevel2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtSaveFolder = nullptr;
    QPushButton* cmdSaveFolder = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtSaveFileHead = nullptr;
    QLineEdit* txtSerNum = nullptr;
    UpDown* udSerNum = nullptr;
    QComboBox* cboFileFormat = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtNextSaveFile = nullptr;
    UpDown* udNextFileNum = nullptr;
    QToolButton* cmdFirst = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtLastSaveFile = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtSize = nullptr;
    BevelPanel* Panel2 = nullptr;
    QCheckBox* chkCopyClip = nullptr;
    QCheckBox* chkAfterPreview = nullptr;
    QCheckBox* chkAfterOpen = nullptr;
    QCheckBox* chkAfterNotify = nullptr;
    BevelPanel* pnlPreview = nullptr;
    PreviewImage* imgPreview = nullptr;
    QWidget* Panel3 = nullptr;
    Bevel* Bevel1 = nullptr;
    QLabel* lblFullScreen = nullptr;
    QLabel* lblActiveWindow = nullptr;
    QLabel* lblMouseWindow = nullptr;
    QLabel* lblRegion = nullptr;
    QPushButton* cmdOpenLastFile = nullptr;
    QPushButton* cmdOpenSelect = nullptr;
    QPushButton* cmdOpenAll = nullptr;
    QPushButton* cmdEnd = nullptr;
    StatusPanel* StatusBar1 = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuOpenLastFile = nullptr;
    QAction* mnuOpenSelect = nullptr;
    QAction* mnuOpenAll = nullptr;
    QAction* N1 = nullptr;
    QAction* mnuEnd = nullptr;
    QMenu* mnuOption = nullptr;
    QAction* mnuKeyOption = nullptr;
    QMenu* mnuKaizoudo = nullptr;
    QActionGroup* colourDepthGroup = nullptr;
    QAction* mnuColor24 = nullptr;
    QAction* mnuColor16 = nullptr;
    QAction* mnuColor8 = nullptr;
    QAction* mnuColor4 = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuAbout = nullptr;

    QFileDialog* dlgFileOpen = nullptr;
    HintTracker* hintTracker = nullptr;

    // Event handlers.
    void FormCreate();
    void FormClose();
    void txtSaveFolderChange();
    void txtSaveFileHeadChange();
    void cboFileFormatChange();
    void udSerNumClick(bool up);
    void udNextFileNumClick(bool up);
    void cmdFirstClick();
    void chkAfterPreviewClick();
    void cmdSaveFolderClick();
    void cmdOpenLastFileClick();
    void cmdOpenSelectClick();
    void cmdOpenAllClick();
    void mnuEndClick();
    void mnuKeyOptionClick();
    void mnuAboutClick();

    // Binds the hotkeys and builds their descriptions, before the native window exists.
    void BindHotkeys();

    // The stored settings into the controls, as the start reads them.
    void ShowSettings(const WindowSettings& stored);
    // The eleven values the close handler writes, as the controls hold them now.
    WindowSettings SettingsFromControls();
    // Stores the values, telling a failure on standard error; false then.
    bool StoreTellingFailures(const WindowSettings& values, const std::string& consequence);

    // A keyboard change took a hotkey's key away or gave it back: the label says so.
    void HotkeyAvailabilityChanged(int32_t id, bool available);
    void ShowHotkeyLabel(CaptureTarget target);
    void BuildDesign();
    void BuildTopArea();
    void BuildPreviewArea();
    void BuildBottomArea();
    void FitHotkeyLabels();
    void BuildMenu();
    // Made at its first use, since its file list reads the folder it shows
    // and follows every change there from then on, on the window's thread.
    QFileDialog& FileOpenDialog();
    void SetTabOrder();
    void ConnectHandlers();
    void SetClientHeight(int height);
    void MoveFrameTo(int left, int top);
    QAction* ColourDepthItem(int position) const;
    // The naming as the designed controls set it, before the stored settings come.
    void NamingFromDesign();
    // The digit count of udSerNum into the naming, and its pattern into txtSerNum.
    void ShowSerialPattern();

    AppServices services_;
    FileOpener opener_;
    // Presses wait here while the window is being built or a capture runs.
    HotkeyDispatcher dispatcher_;
    // The caption flash after each capture, which runs on while presses are handled.
    CaptionFlash flash_;
    // The rectangle of a region capture, dragged on the frozen screen.
    RegionSelector regionSelector_;
    // Made once the design has made the preview it shows captures in.
    std::optional<CaptureCommand> capture_;
    std::optional<QPoint> framePositionToApply_;
    FileNaming naming_;
    // What the hotkey labels say: BindHotkeys makes it; FormCreate shows it.
    HotkeyLabels hotkeyLabels_;
    // A close that could not store the settings was refused once: the next one ends the program.
    bool closeRefused_ = false;
    bool ending_ = false;
    bool closed_ = false;
    // What the session manager last had stored, so that the session's end does not store it again.
    std::optional<WindowSettings> storedForSession_;
};

}  // namespace velmora
