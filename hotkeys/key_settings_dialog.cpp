#include "hotkeys/key_settings_dialog.h"

#include <utility>

#include <QGroupBox>
#include <QPushButton>
#include <QStringList>

#include "hotkeys/hotkey_assignment.h"
#include "hotkeys/key_vocabulary.h"
#include "platform/error_display.h"
#include "widgets/bit_button.h"
#include "widgets/glyphs.h"
#include "widgets/list_box.h"
#include "widgets/radio_group.h"
#include "widgets/screen_centre.h"
#include "widgets/ui_font.h"

namespace velmora {

namespace {

QStringList ToStringList(std::span<const std::string_view> texts)
{
    QStringList list;
    for (std::string_view text : texts) {
        list << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return list;
}

void SelectRow(ListBox& list, int row)
{
    list.setCurrentRow(row);
}

// The selected entry, -1 for none; the current row alone may just carry the focus.
int SelectedRow(const ListBox& list)
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.front());
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, Glyph glyph, const QRect& geometry)
{
    auto* button = new BitButton(text, glyph, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

}  // namespace

TfdlgKeyOption::TfdlgKeyOption(MessageBoxes& boxes, SystemSound& sound, std::string settingsFile, QWidget* parent)
    : QDialog(parent), boxes_(boxes), sound_(sound), settingsFile_(std::move(settingsFile))
{
    setObjectName("fdlgKeyOption");
    setWindowTitle("キー設定");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(UiFont());
    setFixedSize(536, 249);

    BuildTarget({8, 8}, "スクリーン全体", GroupBox1, fraFullScreen, lstFullScreen);
    GroupBox1->setObjectName("GroupBox1");
    fraFullScreen->setObjectName("fraFullScreen");
    lstFullScreen->setObjectName("lstFullScreen");
    BuildTarget({184, 8}, "アクティブウィンドウ", GroupBox2, fraActiveWindow, lstActiveWindow);
    GroupBox2->setObjectName("GroupBox2");
    fraActiveWindow->setObjectName("fraActiveWindow");
    lstActiveWindow->setObjectName("lstActiveWindow");
    BuildTarget({360, 8}, "マウスの下のウィンドウ", GroupBox3, fraMouseWindow, lstMouseWindow);
    GroupBox3->setObjectName("GroupBox3");
    fraMouseWindow->setObjectName("fraMouseWindow");
    lstMouseWindow->setObjectName("lstMouseWindow");
    // Below the first, so that the three keep the places they always had.
    BuildTarget({8, 128}, "範囲", GroupBox4, fraRegion, lstRegion);
    GroupBox4->setObjectName("GroupBox4");
    fraRegion->setObjectName("fraRegion");
    lstRegion->setObjectName("lstRegion");

    cmdOK = MakeButton(this, "cmdOK", "OK", Glyph::Ok, {344, 216, 89, 25});
    cmdOK->setDefault(true);
    cmdCancel = MakeButton(this, "cmdCancel", "キャンセル", Glyph::Cancel, {440, 216, 89, 25});
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &TfdlgKeyOption::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &TfdlgKeyOption::cmdCancelClick);

    setTabOrder(fraFullScreen, lstFullScreen);
    setTabOrder(lstFullScreen, fraActiveWindow);
    setTabOrder(fraActiveWindow, lstActiveWindow);
    setTabOrder(lstActiveWindow, fraMouseWindow);
    setTabOrder(fraMouseWindow, lstMouseWindow);
    setTabOrder(lstMouseWindow, fraRegion);
    setTabOrder(fraRegion, lstRegion);
    setTabOrder(lstRegion, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    RunReportingErrors(boxes_, [this] { FormCreate(); });
}

void TfdlgKeyOption::BuildTarget(QPoint place, const QString& caption, QGroupBox*& group, RadioGroup*& modifiers,
                                 ListBox*& keys)
{
    group = new QGroupBox(caption, this);
    group->setGeometry(place.x(), place.y(), 169, 113);
    modifiers = new RadioGroup(ToStringList(ModifierRadioTexts()), group);
    modifiers->setGeometry(8, 16, 57, 89);
    keys = new ListBox(12, group);
    keys->addItems(ToStringList(KeyListTexts()));
    keys->setGeometry(72, 22, 89, 81);
}

void TfdlgKeyOption::FormCreate()
{
    const HotkeyAssignments assignments = ReadHotkeyAssignments(settingsFile_);
    SelectRow(*lstFullScreen, KeyCodeToListIndex(assignments[0].key));
    SelectRow(*lstActiveWindow, KeyCodeToListIndex(assignments[1].key));
    SelectRow(*lstMouseWindow, KeyCodeToListIndex(assignments[2].key));
    fraFullScreen->SetItemIndex(ModifierToRadioIndex(assignments[0].modifier));
    fraActiveWindow->SetItemIndex(ModifierToRadioIndex(assignments[1].modifier));
    fraMouseWindow->SetItemIndex(ModifierToRadioIndex(assignments[2].modifier));
    SelectRow(*lstRegion, KeyCodeToListIndex(assignments[3].key));
    fraRegion->SetItemIndex(ModifierToRadioIndex(assignments[3].modifier));
}

void TfdlgKeyOption::SaveAssignment()
{
    WriteHotkeyAssignments(
        settingsFile_,
        {{{ListIndexToKeyCode(SelectedRow(*lstFullScreen)), RadioIndexToModifier(fraFullScreen->ItemIndex())},
          {ListIndexToKeyCode(SelectedRow(*lstActiveWindow)), RadioIndexToModifier(fraActiveWindow->ItemIndex())},
          {ListIndexToKeyCode(SelectedRow(*lstMouseWindow)), RadioIndexToModifier(fraMouseWindow->ItemIndex())},
          {ListIndexToKeyCode(SelectedRow(*lstRegion)), RadioIndexToModifier(fraRegion->ItemIndex())}}});
}

void TfdlgKeyOption::cmdOKClick()
{
    // A store error skips the beep and the confirmation, and the dialog closes all the same.
    if (RunReportingErrors(boxes_, [this] { SaveAssignment(); })) {
        sound_.Bell();
        boxes_.ShowMessage("キー設定は Velmora の次回起動時に有効となります。", "Velmora", MessageIcon::Information);
    }
    accept();
}

void TfdlgKeyOption::cmdCancelClick()
{
    reject();
}

void TfdlgKeyOption::showEvent(QShowEvent* event)
{
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

}  // namespace velmora
