// The main window's design: every control with its place, size, text, hint and
// tab order, as laid out at 96 dots per inch.
#include <algorithm>
#include <limits>
#include <optional>

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include "app/aligned_client.h"
#include "app/label_fit.h"
#include "app/main_window.h"
#include "app/preview_image.h"
#include "app/version_texts.h"
#include "widgets/bevel.h"
#include "widgets/bit_button.h"
#include "widgets/control_hints.h"
#include "widgets/glyphs.h"
#include "widgets/list_box.h"
#include "widgets/named.h"
#include "widgets/status_panel.h"
#include "widgets/ui_font.h"
#include "widgets/up_down.h"

namespace velmora {

namespace {

// Builds the main window's controls in code and puts them into the window's member pointers.
// BuildDesign drives the work: it makes the client area, has the top, preview and bottom areas
// built inside it, aligns them, and then adds the menus, the tab order and the hint tracker. The
// order matters, because later steps read what earlier ones made: the menu copies button texts and
// hints, and the label fitting measures against the buttons. The file dialog stands apart and is
// made only when FileOpenDialog is first called.
constexpr int ClientWidth = 584;
// The parts' heights add up to this: 132 for the top area, 335 for the preview, 66 for the bottom
// area and 19 for the status bar make 552. Changing one of them means changing this sum too.
constexpr int ClientHeightWithPreview = 552;
const QColor Teal(0, 128, 128);

// The bottom area as designed, and its hotkey labels' tops in it.
constexpr int BottomAreaHeight = 66;
// The tops are 15 apart and the labels are designed 12 high, so the last one ends at 50 + 12 = 62;
// with the margin of 3 that is 65, which fits the designed 66. FitHotkeyLabels starts from these
// constants again on every call, not from where an earlier call left the labels.
constexpr int FullScreenLabelTop = 5;
constexpr int ActiveWindowLabelTop = 20;
constexpr int MouseWindowLabelTop = 35;
constexpr int RegionLabelTop = 50;
// Below the lowest hotkey label.
constexpr int BottomAreaMargin = 3;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = Named(new QLabel(text, parent), name);
    // With the default automatic format, Qt would take a text that looks like markup for rich
    // text; the labels' texts are to appear literally.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    FitHeightToText(*label);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                    const QString& hint)
{
    auto* edit = Named(new QLineEdit(text, parent), name);
    edit->setGeometry(geometry);
    SetHint(*edit, hint);
    return edit;
}

// Shown, not typed into: reachable by a click, not by the Tab key.
void MakeReadOnly(QLineEdit& edit, bool buttonFaceColour)
{
    edit.setReadOnly(true);
    edit.setFocusPolicy(Qt::ClickFocus);
    if (buttonFaceColour) {
        QPalette palette = edit.palette();
        // A line edit paints its background with the Base role, and being read-only does not
        // change that, so the button colour is copied into Base.
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        edit.setPalette(palette);
    }
}

QPushButton* MakeBitButton(QWidget* parent, const char* name, const QString& text, std::optional<Glyph> glyph,
                           const QRect& geometry, const QString& hint)
{
    auto* button = Named(new BitButton(text, glyph, parent), name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    SetHint(*button, hint);
    return button;
}

QAction* MakeItem(QMenu* menu, const char* name, const QString& text, const QString& hint = {})
{
    QAction* item = Named(menu->addAction(text), name);
    SetHint(*item, hint);
    return item;
}

}  // namespace

// Must run once, before anything uses the control pointers, which are null until then. BuildMenu
// and FitHotkeyLabels need the bottom area's buttons, SetTabOrder needs controls from both the top
// and the bottom area, and the hint tracker needs the status bar and the menu bar.
void TfrmMain::BuildDesign()
{
    setWindowTitle("Velmora");
    // CustomizeWindowHint drops the default title bar buttons, so only the ones named here are
    // asked for. There is no maximize button, which suits a window whose size follows its client
    // area.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Set before the controls are made: they inherit the window's font, and MakeLabel fits a
    // label's height as soon as it has made it.
    setFont(UiFont());

    client = Named(new AlignedClient(this), "client");
    client->setFixedSize(ClientWidth, ClientHeightWithPreview);
    setCentralWidget(client);
    // The window is as large as its menu bar and client area together, and
    // follows the client area when the preview switch changes its height.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    BuildTopArea();
    BuildPreviewArea();
    BuildBottomArea();
    StatusBar1 = Named(new StatusPanel(client), "StatusBar1");
    StatusBar1->resize(ClientWidth, 19);

    client->AlignTop(*Panel1);
    client->AlignBottom(*StatusBar1);
    client->AlignBottom(*Panel3);
    // The preview takes what the aligned parts leave: 552 - 132 - 19 - 66 = 335 at the designed
    // height. It is therefore the part that gives way when the client height changes and the
    // others keep theirs.
    client->AlignFill(*pnlPreview);
    client->Arrange();
    FitHotkeyLabels();

    BuildMenu();
    SetTabOrder();

    hintTracker = new HintTracker(*StatusBar1, this);
    hintTracker->WatchMenuBar(*menuBar());
}

void TfrmMain::BuildTopArea()
{
    Panel1 = Named(new QWidget(client), "Panel1");
    Panel1->resize(ClientWidth, 132);

    Bevel2 = Named(new Bevel(Panel1), "Bevel2");
    Bevel2->setGeometry(-1, 1, 585, 2);

    const QString saveFolderHint = "キャプチャデータを保存するフォルダを指定します。";
    Label1 = MakeLabel(Panel1, "Label1", "保存先(&F)", {8, 8, 51, 12});
    txtSaveFolder = MakeEdit(Panel1, "txtSaveFolder", {}, {8, 21, 289, 20}, saveFolderHint);
    MakeReadOnly(*txtSaveFolder, false);
    cmdSaveFolder = MakeBitButton(Panel1, "cmdSaveFolder", {}, Glyph::OpenFolder, {300, 18, 25, 25}, saveFolderHint);
    // The button is the buddy because the folder edit is read-only. A QLabel treats the ampersand
    // in its text as a mnemonic only once it has a buddy; without one it would show the ampersand
    // itself.
    Label1->setBuddy(cmdSaveFolder);

    Label2 = MakeLabel(Panel1, "Label2", "ファイル名(&N)", {344, 8, 69, 12});
    txtSaveFileHead = MakeEdit(Panel1, "txtSaveFileHead", "capt_", {344, 21, 89, 20},
                               "キャプチャデータを保存する際のファイル名の先頭を指定します。");
    // Lifts QLineEdit's default limit of 32767 characters.
    txtSaveFileHead->setMaxLength(std::numeric_limits<int>::max());
    Label2->setBuddy(txtSaveFileHead);
    txtSerNum = MakeEdit(Panel1, "txtSerNum", "000", {440, 21, 41, 20},
                         "キャプチャデータを保存する際のファイル名の連番の桁数を指定します。");
    MakeReadOnly(*txtSerNum, false);
    // A range of 1 to 4 digits, starting at 3, which agrees with the three zeros in txtSerNum. The
    // designed texts belong together: head "capt_", three digits, number 1 and format BMP give the
    // "capt_001.BMP" of txtNextSaveFile, so a change to one needs the others changed as well.
    udSerNum = Named(new UpDown(1, 4, 3, Panel1), "udSerNum");
    udSerNum->setGeometry(481, 21, 16, 20);
    // The up-down takes the place of its read-only edit in the tab order, while a click on it
    // leaves the focus where it was.
    udSerNum->setFocusPolicy(Qt::TabFocus);
    SetHint(*udSerNum, "キャプチャデータを保存する際のファイル名の連番の桁数を1つずつ増減します。");
    cboFileFormat = Named(new QComboBox(Panel1), "cboFileFormat");
    // A combo box that was empty selects the first item added, so BMP is the format until
    // something else is chosen.
    cboFileFormat->addItems({"BMP", "JPG", "PNG"});
    cboFileFormat->setGeometry(504, 21, 57, 20);
    // The combo box is passed as the delegate's parent because setting a delegate does not hand
    // over its ownership.
    cboFileFormat->setItemDelegate(new FixedRowHeightDelegate(12, cboFileFormat));
    SetHint(*cboFileFormat, "キャプチャデータを保存する際のファイル形式を選択します。");

    Label4 = MakeLabel(Panel1, "Label4", "次に保存されるファイル", {8, 48, 119, 12});
    txtNextSaveFile = MakeEdit(Panel1, "txtNextSaveFile", "capt_001.BMP", {8, 61, 205, 20},
                               "次に保存されるキャプチャデータのファイル名です。");
    MakeReadOnly(*txtNextSaveFile, true);
    udNextFileNum = Named(new UpDown(1, 32767, 1, Panel1), "udNextFileNum");
    udNextFileNum->setGeometry(212, 61, 17, 22);
    SetHint(*udNextFileNum, "保存ファイル名の番号を1つずつ増減します。");
    cmdFirst = Named(new QToolButton(Panel1), "cmdFirst");
    cmdFirst->setGeometry(230, 61, 23, 22);
    // A click leaves the focus in the control being used, and the Tab key does not stop here.
    cmdFirst->setFocusPolicy(Qt::NoFocus);
    SetGlyph(*cmdFirst, Glyph::First);
    SetHint(*cmdFirst, "保存ファイル名の番号を先頭に戻します。");

    Label5 = MakeLabel(Panel1, "Label5", "最後に保存されたファイル", {8, 88, 132, 12});
    txtLastSaveFile = MakeEdit(Panel1, "txtLastSaveFile", {}, {8, 102, 205, 20},
                               "最後に保存されたキャプチャデータのファイル名です。");
    MakeReadOnly(*txtLastSaveFile, true);
    Label3 = MakeLabel(Panel1, "Label3", "サイズ", {220, 88, 34, 12});
    txtSize = MakeEdit(Panel1, "txtSize", {}, {220, 102, 77, 20},
                       "最後に保存されたキャプチャデータのサイズ（幅×高さ）です。");
    MakeReadOnly(*txtSize, true);

    Panel2 = Named(new BevelPanel(BevelCut::Lowered, BevelCut::Raised, Panel1), "Panel2");
    Panel2->setGeometry(344, 46, 217, 83);
    chkCopyClip = Named(new QCheckBox("クリップボードへコピー", Panel2), "chkCopyClip");
    chkCopyClip->setGeometry(13, 6, 140, 17);
    SetHint(*chkCopyClip, "キャプチャしたデータをクリップボードへコピーします。");
    chkAfterPreview = Named(new QCheckBox("キャプチャ後 プレビューする", Panel2), "chkAfterPreview");
    chkAfterPreview->setGeometry(13, 24, 188, 17);
    SetHint(*chkAfterPreview, "キャプチャしたファイルの内容を画面に表示します。");
    chkAfterOpen = Named(new QCheckBox("キャプチャ後 開く", Panel2), "chkAfterOpen");
    chkAfterOpen->setGeometry(13, 42, 140, 17);
    SetHint(*chkAfterOpen, "キャプチャしたファイルを関連したアプリケーションで開きます。");
    chkAfterNotify = Named(new QCheckBox("キャプチャ後 通知", Panel2), "chkAfterNotify");
    chkAfterNotify->setGeometry(13, 60, 140, 17);
    SetHint(*chkAfterNotify, "キャプチャしたファイルをデスクトップの通知で知らせます。");
}

void TfrmMain::BuildPreviewArea()
{
    pnlPreview = Named(new BevelPanel(BevelCut::Lowered, BevelCut::Lowered, client), "pnlPreview");
    pnlPreview->SetColour(Qt::white);
    pnlPreview->setGeometry(0, 132, ClientWidth, 335);
    imgPreview = Named(new PreviewImage(pnlPreview), "imgPreview");
    // Leaves 2 pixels free on every side for the panel's bevel: 584 - 4 = 580 wide and 335 - 4 =
    // 331 high.
    imgPreview->setGeometry(2, 2, 580, 331);
}

void TfrmMain::BuildBottomArea()
{
    Panel3 = Named(new QWidget(client), "Panel3");
    Panel3->resize(ClientWidth, BottomAreaHeight);

    Bevel1 = Named(new Bevel(Panel3), "Bevel1");
    Bevel1->setGeometry(0, 1, 585, 2);
    lblFullScreen =
        MakeLabel(Panel3, "lblFullScreen", "[PrintScreen]でスクリーン全体", {0, FullScreenLabelTop, 154, 12});
    lblActiveWindow = MakeLabel(Panel3, "lblActiveWindow", "[Alt]+[PrintScreen]でアクティブウィンドウ",
                                {0, ActiveWindowLabelTop, 206, 12});
    lblMouseWindow =
        MakeLabel(Panel3, "lblMouseWindow", "[F12]でマウスの下のウィンドウ", {0, MouseWindowLabelTop, 155, 12});
    lblRegion = MakeLabel(Panel3, "lblRegion", "[Shift]+[PrintScreen]で範囲", {0, RegionLabelTop, 139, 12});
    for (QLabel* label : {lblFullScreen, lblActiveWindow, lblMouseWindow, lblRegion}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Teal);
        label->setPalette(palette);
    }

    cmdOpenLastFile = MakeBitButton(Panel3, "cmdOpenLastFile", "最後だけ開く(&O)", std::nullopt,
                                    {224, 16, 89, 25}, "最後に保存されたファイルを関連したアプリケーションで開きます。");
    cmdOpenSelect =
        MakeBitButton(Panel3, "cmdOpenSelect", "指定して開く(&T)", std::nullopt, {316, 16, 89, 25},
                      "保存先フォルダにあるファイルを指定して関連したアプリケーションで開きます。");
    cmdOpenAll =
        MakeBitButton(Panel3, "cmdOpenAll", "すべて開く(&A)", std::nullopt, {408, 16, 89, 25},
                      "保存先フォルダにあるすべてのファイルを関連したアプリケーションでまとめて開きます。");
    cmdEnd = MakeBitButton(Panel3, "cmdEnd", "終了(&X)", Glyph::Close, {504, 16, 75, 25}, "Velmoraを終了します。");
}

void TfrmMain::FitHotkeyLabels()
{
    // The buttons keep their places: a label too wide to sit beside them goes
    // below them, and the bottom area grows downwards, the window with it.
    const StackedLabel labels[] = {{lblFullScreen, FullScreenLabelTop},
                                   {lblActiveWindow, ActiveWindowLabelTop},
                                   {lblMouseWindow, MouseWindowLabelTop},
                                   {lblRegion, RegionLabelTop}};
    // The united rectangle runs from x 224 to 579 and from y 16 to 41, gaps between the buttons
    // included. It covers the two middle buttons only because the first and the last are the
    // outermost and share their top and height.
    const int bottom = StackLabels(labels, cmdOpenLastFile->geometry().united(cmdEnd->geometry()));
    // The change is measured from the panel's present height, so the method can be repeated. A
    // bottom of 80 gives 83 - 66 = 17 more; if the labels later fit beside the buttons again, 66 -
    // 83 = -17 takes it back. The maximum keeps the area from going below its designed height.
    const int growth = std::max(BottomAreaHeight, bottom + BottomAreaMargin) - Panel3->height();
    if (growth != 0) {
        Panel3->resize(ClientWidth, Panel3->height() + growth);
        // Starts from the client's present height, not the designed one, so that a height already
        // changed by the preview switch is kept.
        SetClientHeight(client->height() + growth);
    }
}

void TfrmMain::BuildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");

    mnuFile = Named(bar->addMenu("ファイル(&F)"), "mnuFile");
    // Text and hint are copied from the buttons once, so the menu and the buttons start out with
    // the same wording; a later change to a button's text does not reach its menu item.
    mnuOpenLastFile = MakeItem(mnuFile, "mnuOpenLastFile", cmdOpenLastFile->text(), EffectiveHint(cmdOpenLastFile));
    mnuOpenSelect = MakeItem(mnuFile, "mnuOpenSelect", cmdOpenSelect->text(), EffectiveHint(cmdOpenSelect));
    mnuOpenAll = MakeItem(mnuFile, "mnuOpenAll", cmdOpenAll->text(), EffectiveHint(cmdOpenAll));
    N1 = Named(mnuFile->addSeparator(), "N1");
    mnuEnd = MakeItem(mnuFile, "mnuEnd", "終了(&X)", "Velmoraを終了します。");

    mnuOption = Named(bar->addMenu("設定(&S)"), "mnuOption");
    mnuKeyOption = MakeItem(mnuOption, "mnuKeyOption", "キー設定(&K)...", "ホットキーの割り当てを設定します。");
    mnuKaizoudo = Named(mnuOption->addMenu("キャプチャ解像度(&C)"), "mnuKaizoudo");
    // The hint goes on the submenu's action, since that is the entry the parent menu shows and
    // highlights.
    SetHint(*mnuKaizoudo->menuAction(), "キャプチャ時の解像度を設定します。");
    // Choosing the checked item clears it, leaving none checked (24 bits).
    colourDepthGroup = new QActionGroup(this);
    colourDepthGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    mnuColor24 = MakeItem(mnuKaizoudo, "mnuColor24", "フルカラー 24ビット(&2)");
    mnuColor16 = MakeItem(mnuKaizoudo, "mnuColor16", "64K色 16ビット(&1)");
    mnuColor8 = MakeItem(mnuKaizoudo, "mnuColor8", "256色 8ビット(&8)");
    mnuColor4 = MakeItem(mnuKaizoudo, "mnuColor4", "16色 4ビット(&4)");
    // The group can only track checkable items. None is checked here, which CheckedColourDepth
    // reads as 24 bits.
    for (QAction* item : {mnuColor24, mnuColor16, mnuColor8, mnuColor4}) {
        item->setCheckable(true);
        colourDepthGroup->addAction(item);
    }

    mnuHelp = Named(bar->addMenu("ヘルプ(&H)"), "mnuHelp");
    mnuAbout = MakeItem(mnuHelp, "mnuAbout", "バージョン情報(&A)...");
}

QFileDialog& TfrmMain::FileOpenDialog()
{
    // Later calls return the same dialog without setting it up again, so a filter or folder chosen
    // earlier stays unless the caller changes it. The window is its parent and deletes it.
    if (dlgFileOpen != nullptr) {
        return *dlgFileOpen;
    }
    // Our own dialog rather than the desktop's, so that its texts are the program's.
    dlgFileOpen = Named(new QFileDialog(this, "ファイルを指定して開く"), "dlgFileOpen");
    // Qt asks for this option to be set before the dialog's other properties.
    dlgFileOpen->setOption(QFileDialog::DontUseNativeDialog);
    dlgFileOpen->setFileMode(QFileDialog::ExistingFile);
    dlgFileOpen->setAcceptMode(QFileDialog::AcceptOpen);
    dlgFileOpen->setNameFilters({"ビットマップ ファイル (*.BMP)", "JPEGファイル (*.JPG)", "PNG ファイル (*.PNG)", "すべてのファイル (*.*)"});
    dlgFileOpen->selectNameFilter(dlgFileOpen->nameFilters().front());
    dlgFileOpen->setSizeGripEnabled(true);
    return *dlgFileOpen;
}

void TfrmMain::SetTabOrder()
{
    QWidget* const order[] = {cmdSaveFolder,   txtSaveFileHead, udSerNum,      cboFileFormat,
                              chkCopyClip,     chkAfterPreview, chkAfterOpen,  chkAfterNotify,
                              cmdOpenLastFile, cmdOpenSelect,   cmdOpenAll,    cmdEnd};
    // Links neighbours from front to back, since setTabOrder puts its second widget right after
    // its first: cmdSaveFolder to txtSaveFileHead first, cmdOpenAll to cmdEnd last. The loop
    // starts at 1 so that index - 1 stays within the array.
    for (size_t index = 1; index < std::size(order); ++index) {
        setTabOrder(order[index - 1], order[index]);
    }
}

}  // namespace velmora
