#include "app/main_window.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <utility>

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

#include "app/about_box.h"
#include "app/aligned_client.h"
#include "app/byte_text.h"
#include "app/preview_image.h"
#include "app/version_texts.h"
#include "capture/capture_command.h"
#include "capture/capture_target.h"
#include "capture/file_stream.h"
#include "hotkeys/hotkey_registration.h"
#include "hotkeys/key_settings_dialog.h"
#include "launch/open_commands.h"
#include "naming/next_file_name.h"
#include "naming/save_folder_dialog.h"
#include "platform/error_display.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "settings/window_settings.h"
#include "widgets/bevel.h"
#include "widgets/control_hints.h"
#include "widgets/status_panel.h"
#include "widgets/up_down.h"

namespace velmora {

namespace {

constexpr int ColourDepthCount = 4;
constexpr int kBoxClosingIntervalMilliseconds = 50;
constexpr char kNotStoredText[] = "設定を保存できませんでした";

// The controls' texts as the bytes of the names they stand for, and back.
QString Text(const std::string& text)
{
    return TextFromBytes(text);
}

std::string Text(const QString& text)
{
    return BytesFromText(text);
}

int16_t ToInt16(int32_t value)
{
    return static_cast<int16_t>(
        std::clamp(value, int32_t{std::numeric_limits<int16_t>::min()}, int32_t{std::numeric_limits<int16_t>::max()}));
}

std::string SizeText(const ScreenRect& area)
{
    return std::to_string(std::max(area.Width(), 0)) + "\u00D7" + std::to_string(std::max(area.Height(), 0));
}

// Which file failed and why, where the settings store tells it.
std::string SettingsReasonOf(const std::exception& error)
{
    const auto* settingsError = dynamic_cast<const SettingsError*>(&error);
    return settingsError != nullptr ? settingsError->Reason() : std::string();
}

// The store's own message first, as the default error display shows it.
std::string CloseFailureText(const std::exception& error)
{
    std::string text = WithFullStop(UserMessageOf(error));
    if (const std::string reason = SettingsReasonOf(error); !reason.empty()) {
        text += "\n" + reason;
    }
    return text + "\nもう一度閉じると、設定を保存できなくても Velmora を終了します。";
}

}  // namespace

TfrmMain::TfrmMain(const AppServices& services, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      opener_({services.mimeAssociations, services.processLauncher, services.applicationActivator,
                 services.messageBoxes}),
      dispatcher_([this](int32_t id, const CaptureAnswer& answer) { HotkeyPressed(id, answer); }),
      flash_(services.windowAttention, *this)
{
    BuildDesign();
    capture_.emplace(CaptureServices{services_.screenCapture, services_.systemSound, services_.clipboard, flash_,
                                     *imgPreview, opener_, services_.desktopNotifications,
                                     [this](const std::string& message) { ShowError(services_.messageBoxes, message); },
                                     regionSelector_});
    ConnectHandlers();
    NamingFromDesign();
    BindHotkeys();
    // Only now the native window, the first with the program's title: each
    // hotkey bound above has had the window system's answer, so no window of
    // the program, titled or shown, comes before its hotkeys work.
    winId();
    capture_->MakeFirstCaptureReady();
    RunReportingErrors(services_.messageBoxes, [this] { FormCreate(); });
}

TfrmMain::~TfrmMain()
{
    services_.captureRequests.SetHandler({});
    services_.hotkeys.SetHandler({});
    services_.hotkeys.SetAvailabilityHandler({});
    UnregisterCaptureHotkeys(services_.hotkeys);
}

void TfrmMain::BindHotkeys()
{
    // Presses that come while the later hotkeys are still being registered,
    // or while the window is still being built, wait in the dispatcher.
    services_.hotkeys.SetHandler([this](int32_t id) { dispatcher_.OnHotkey(id); });
    services_.captureRequests.SetHandler(
        [this](int32_t id, CaptureAnswer answer) { dispatcher_.OnHotkey(id, std::move(answer)); });
    services_.hotkeys.SetAvailabilityHandler(
        [this](int32_t id, bool available) { HotkeyAvailabilityChanged(id, available); });
    hotkeyLabels_ = HotkeyLabels(RegisterCaptureHotkeys({services_.hotkeys, services_.systemSound,
                                                          services_.messageBoxes, services_.settingsFile}),
                                 services_.screenCapture.Capabilities());
}

void TfrmMain::HotkeyAvailabilityChanged(int32_t id, bool available)
{
    const std::optional<CaptureTarget> target = CaptureTargetOfHotkey(id);
    if (!target) {
        return;
    }
    hotkeyLabels_.SetAvailable(*target, available);
    ShowHotkeyLabel(*target);
    if (!available) {
        ReportLostHotkey(services_.systemSound, services_.messageBoxes, id);
    }
}

// The hotkey labels grow with their texts, which differ from the designed ones
// with other keys and in fonts wider than the design's.
void TfrmMain::ShowHotkeyLabel(CaptureTarget target)
{
    QLabel& label = target == CaptureTarget::FullScreen     ? *lblFullScreen
                    : target == CaptureTarget::ActiveWindow ? *lblActiveWindow
                    : target == CaptureTarget::MouseWindow  ? *lblMouseWindow
                                                            : *lblRegion;
    label.setText(Text(hotkeyLabels_.Text(target)));
    FitHotkeyLabels();
}

void TfrmMain::ConnectHandlers()
{
    connect(txtSaveFileHead, &QLineEdit::textChanged, this, &TfrmMain::txtSaveFileHeadChange);
    connect(txtSaveFolder, &QLineEdit::textChanged, this, &TfrmMain::txtSaveFolderChange);
    // The extension follows the list whoever sets it; only the user's choice rebuilds the name.
    connect(cboFileFormat, &QComboBox::currentIndexChanged, this,
            [this] { naming_.SetExtension(Text(cboFileFormat->currentText())); });
    connect(cboFileFormat, &QComboBox::activated, this, &TfrmMain::cboFileFormatChange);
    connect(udSerNum, &UpDown::Click, this, &TfrmMain::udSerNumClick);
    connect(udNextFileNum, &UpDown::Click, this, &TfrmMain::udNextFileNumClick);
    connect(cmdFirst, &QToolButton::clicked, this, &TfrmMain::cmdFirstClick);
    // Changes made by the program count as much as clicks.
    connect(chkAfterPreview, &QCheckBox::toggled, this, &TfrmMain::chkAfterPreviewClick);
    connect(cmdSaveFolder, &QPushButton::clicked, this, &TfrmMain::cmdSaveFolderClick);
    connect(cmdOpenLastFile, &QPushButton::clicked, this, &TfrmMain::cmdOpenLastFileClick);
    connect(cmdOpenSelect, &QPushButton::clicked, this, &TfrmMain::cmdOpenSelectClick);
    connect(cmdOpenAll, &QPushButton::clicked, this, &TfrmMain::cmdOpenAllClick);
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
    connect(mnuOpenLastFile, &QAction::triggered, this, &TfrmMain::cmdOpenLastFileClick);
    connect(mnuOpenSelect, &QAction::triggered, this, &TfrmMain::cmdOpenSelectClick);
    connect(mnuOpenAll, &QAction::triggered, this, &TfrmMain::cmdOpenAllClick);
    connect(mnuEnd, &QAction::triggered, this, &TfrmMain::mnuEndClick);
    connect(mnuKeyOption, &QAction::triggered, this, &TfrmMain::mnuKeyOptionClick);
    // A JPEG that cannot be decoded is found only when it is drawn.
    connect(imgPreview, &PreviewImage::pictureFailed, this,
            [this](const QString& message) { ShowError(services_.messageBoxes, Text(message)); });
    connect(mnuAbout, &QAction::triggered, this, &TfrmMain::mnuAboutClick);
}

void TfrmMain::FormCreate()
{
    SetHint(*this, BannerText);
    StatusBar1->SetText(BannerText);
    ShowSettings(ReadWindowSettings(services_.settingsFile));
    for (const auto& [target, name] : kCaptureTargetNames) {
        ShowHotkeyLabel(target);
    }
    PreviewHeight = pnlPreview->height();
    if (!chkAfterPreview->isChecked()) {
        chkAfterPreviewClick();
    }
    // What killed runs left behind, before the first name is looked for.
    RemoveLeftoverCaptureFiles(SaveFolderText());
    RemoveLeftoverSettingsFiles(services_.settingsFile);
    naming_.SetCounterStart(1);
    UpdateNextFileName();
}

void TfrmMain::ShowSettings(const WindowSettings& stored)
{
    MoveFrameTo(stored.left, stored.top);
    txtSaveFolder->setText(Text(stored.saveFolder));
    txtSaveFileHead->setText(Text(stored.fileHeader));
    // The up-down keeps its position within 1..4, and the pattern follows it.
    udSerNum->SetPosition(ToInt16(stored.fileSerNum));
    ShowSerialPattern();
    // A stored index without an item falls back to BMP, so that the next name always has an extension.
    cboFileFormat->setCurrentIndex(static_cast<int>(FileFormatAt(stored.fileType)));
    chkCopyClip->setChecked(stored.copyClip);
    chkAfterPreview->setChecked(stored.afterPreview);
    chkAfterOpen->setChecked(stored.afterOpen);
    chkAfterNotify->setChecked(stored.afterNotify);
    // A depth without an item checks none, which captures at 24 bits.
    for (int position = 0; position < ColourDepthCount; ++position) {
        ColourDepthItem(position)->setChecked(position == stored.pixelFormat);
    }
}

void TfrmMain::MoveFrameTo(int left, int top)
{
    move(left, top);
    framePositionToApply_ = QPoint(left, top);
}

void TfrmMain::showEvent(QShowEvent* event)
{
    // The stored place is the frame's, as the close handler writes it. Until
    // the window manager has framed the window its frame is unknown, and a
    // plain move would put the client area there; so the frame's place is
    // handed over last, once the window has its size, just before it appears.
    if (framePositionToApply_ && !event->spontaneous()) {
        windowHandle()->setGeometry(geometry());
        windowHandle()->setFramePosition(*framePositionToApply_);
        framePositionToApply_.reset();
    }
    QMainWindow::showEvent(event);
    // The window is complete once it is first shown: presses held back so far run then.
    QTimer::singleShot(0, this, [this] { dispatcher_.SetReady(); });
}

void TfrmMain::FormClose()
{
    WriteWindowSettings(services_.settingsFile, SettingsFromControls());
}

WindowSettings TfrmMain::SettingsFromControls()
{
    return {x(),
            y(),
            Text(txtSaveFolder->text()),
            Text(txtSaveFileHead->text()),
            udSerNum->Position(),
            cboFileFormat->currentIndex(),
            chkCopyClip->isChecked(),
            chkAfterPreview->isChecked(),
            chkAfterOpen->isChecked(),
            chkAfterNotify->isChecked(),
            static_cast<int32_t>(CheckedColourDepth())};
}

bool TfrmMain::StoreTellingFailures(const WindowSettings& values, const std::string& consequence)
{
    try {
        WriteWindowSettings(services_.settingsFile, values);
        return true;
    } catch (const std::exception& error) {
        std::string told = WithFullStop(UserMessageOf(error));
        if (const std::string reason = SettingsReasonOf(error); !reason.empty()) {
            told += ' ' + reason;
        }
        std::cerr << "velmora: " << consequence << ": " << told << '\n';
        return false;
    }
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (ending_ && !closed_) {
        // The session's end closes the window itself, once the capture in progress has returned.
        event->ignore();
        return;
    }
    if (!closed_) {
        if (closeRefused_) {
            // The user was told that this close ends the program, stored or not.
            StoreTellingFailures(SettingsFromControls(), "設定を保存せずに終了します");
        } else {
            try {
                FormClose();
            } catch (const std::exception& error) {
                // Refused once, so that nothing is lost unseen; never again, so
                // that settings that cannot be written never keep the user from quitting.
                closeRefused_ = true;
                services_.messageBoxes.ShowMessage(CloseFailureText(error), "Velmora", MessageIcon::Error);
                event->ignore();
                return;
            }
        }
        closed_ = true;
    }
    // The window manager learns that the window no longer wants attention
    // before the window leaves the screen.
    flash_.Stop();
    event->accept();
}

void TfrmMain::EndWithSession(std::function<void()> then)
{
    if (ending_ || closed_) {
        return;
    }
    ending_ = true;
    // Nobody is there at a logout to close the boxes of the capture in
    // progress, which waits for them: they are closed as they come.
    auto* boxCloser = new QTimer(this);
    connect(boxCloser, &QTimer::timeout, this, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            box->reject();
        }
    });
    boxCloser->start(kBoxClosingIntervalMilliseconds);
    regionSelector_.Cancel();
    dispatcher_.Stop([this, boxCloser, then = std::move(then)] {
        delete boxCloser;
        const WindowSettings values = SettingsFromControls();
        if (values != storedForSession_) {
            StoreTellingFailures(values, kNotStoredText);
        }
        closed_ = true;
        flash_.Stop();
        then();
    });
}

void TfrmMain::StoreSettingsForSession()
{
    if (closed_) {
        return;
    }
    const WindowSettings values = SettingsFromControls();
    if (StoreTellingFailures(values, kNotStoredText)) {
        storedForSession_ = values;
    }
}

bool TfrmMain::Closed() const
{
    return closed_;
}

void TfrmMain::BringToFront()
{
    if (closed_) {
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    services_.windowAttention.Activate(*this);
}

void TfrmMain::NamingFromDesign()
{
    naming_.SetSaveFolder(SaveFolderText());
    naming_.SetHead(Text(txtSaveFileHead->text()));
    naming_.SetDigits(udSerNum->Position());
    naming_.SetExtension(Text(cboFileFormat->currentText()));
}

void TfrmMain::UpdateNextFileName()
{
    naming_.Update();
    udNextFileNum->SetPosition(CounterUpDownPosition(naming_.NextFileNumber()));
    txtNextSaveFile->setText(Text(naming_.NextName()));
}

void TfrmMain::ShowSerialPattern()
{
    naming_.SetDigits(udSerNum->Position());
    txtSerNum->setText(Text(naming_.Pattern()));
}

void TfrmMain::txtSaveFolderChange()
{
    // Another folder holds other names.
    naming_.SetSaveFolder(SaveFolderText());
    UpdateNextFileName();
}

void TfrmMain::txtSaveFileHeadChange()
{
    naming_.SetHead(Text(txtSaveFileHead->text()));
    UpdateNextFileName();
}

void TfrmMain::cboFileFormatChange()
{
    UpdateNextFileName();
}

void TfrmMain::udSerNumClick(bool)
{
    ShowSerialPattern();
    UpdateNextFileName();
}

void TfrmMain::udNextFileNumClick(bool)
{
    naming_.SetCounterStart(udNextFileNum->Position());
    UpdateNextFileName();
}

void TfrmMain::cmdFirstClick()
{
    naming_.SetCounterStart(1);
    UpdateNextFileName();
}

void TfrmMain::chkAfterPreviewClick()
{
    const bool shown = chkAfterPreview->isChecked();
    SetClientHeight(client->height() + (shown ? PreviewHeight : -PreviewHeight));
    pnlPreview->setVisible(shown);
    client->Arrange();
}

void TfrmMain::SetClientHeight(int height)
{
    // The top edge stays where it is; the window grows or shrinks at the bottom.
    client->setFixedHeight(height);
    client->Arrange();
    layout()->activate();
}

void TfrmMain::cmdSaveFolderClick()
{
    RunReportingErrors(services_.messageBoxes, [this] {
        if (const auto folder = ChooseSaveFolder(SaveFolderText(), this)) {
            txtSaveFolder->setText(Text(*folder));
        }
    });
}

void TfrmMain::cmdOpenLastFileClick()
{
    OpenLastFile(opener_, services_.systemSound, SaveFolderText(), Text(txtLastSaveFile->text()));
}

void TfrmMain::cmdOpenSelectClick()
{
    QFileDialog& dialog = FileOpenDialog();
    dialog.setDirectory(txtSaveFolder->text());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        opener_.Open(Text(dialog.selectedFiles().front()));
    }
}

void TfrmMain::cmdOpenAllClick()
{
    OpenAllFiles(opener_, SaveFolderText(), [] { QCoreApplication::processEvents(); });
}

void TfrmMain::mnuEndClick()
{
    close();
}

void TfrmMain::mnuKeyOptionClick()
{
    auto* dialog = new TfdlgKeyOption(services_.messageBoxes, services_.systemSound, services_.settingsFile, this);
    dialog->exec();
    dialog->deleteLater();
}

void TfrmMain::mnuAboutClick()
{
    auto* dialog = new TAboutBox(services_.systemSound, this);
    dialog->exec();
    dialog->deleteLater();
}

void TfrmMain::HotkeyPressed(int32_t id, const CaptureAnswer& answer)
{
    CaptureAndSave(id, answer);
}

void TfrmMain::CaptureAndSave(int32_t id, const CaptureAnswer& answer)
{
    const CaptureOptions options = CaptureOptionsFromControls(static_cast<CaptureTarget>(id));
    const CaptureResult result = capture_->CaptureAndSave(options);
    if (result.area) {
        txtSize->setText(Text(SizeText(*result.area)));
    }
    if (result.saved) {
        // The file is saved: from here on its name counts as used, whatever the options come to.
        txtLastSaveFile->setText(Text(result.saved->name));
        naming_.Take(result.saved->number);
        UpdateNextFileName();
        // Told now, so that a script need not wait for the options and their boxes.
        answer.Saved();
        if (const std::string failure = capture_->RunAfterCaptureOptions(*result.saved, options.after);
            !failure.empty()) {
            ShowError(services_.messageBoxes, failure);
        }
    } else if (result.cancelled) {
        answer.Failed("範囲の選択が取り消されたため、保存しませんでした");
    } else if (!result.failure.empty()) {
        answer.Failed(result.failure);
        ShowError(services_.messageBoxes, result.failure);
    } else {
        // A capture that found no window to capture ends quietly, without a file.
        answer.Failed("キャプチャするウィンドウが見つからないため、保存しませんでした");
    }
}

CaptureOptions TfrmMain::CaptureOptionsFromControls(CaptureTarget target)
{
    return {target,
            naming_.Next(),
            FileFormatAt(cboFileFormat->currentIndex()),
            CheckedColourDepth(),
            {chkCopyClip->isChecked(), chkAfterPreview->isChecked(), chkAfterOpen->isChecked(),
             chkAfterNotify->isChecked()}};
}

QAction* TfrmMain::ColourDepthItem(int position) const
{
    QAction* const items[ColourDepthCount] = {mnuColor24, mnuColor16, mnuColor8, mnuColor4};
    return items[position];
}

ColourDepth TfrmMain::CheckedColourDepth()
{
    for (int position = 0; position < ColourDepthCount; ++position) {
        if (ColourDepthItem(position)->isChecked()) {
            return static_cast<ColourDepth>(position);
        }
    }
    return ColourDepth::Bits24;
}

std::string TfrmMain::SaveFolderText()
{
    return Text(txtSaveFolder->text());
}

}  // namespace velmora
