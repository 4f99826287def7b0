/*
 * Lets the user pick a modifier and a key for each capture target. The constructor builds the
 * groups and buttons, links the tab order and then fills the controls from the settings file; OK
 * reads them back and writes the whole assignment, while Cancel writes nothing. Controls hold
 * rows, the file holds key codes and modifier flags, and the key vocabulary converts between them.
 * Group i on screen is entry i of the assignment, so the designs and the stored order have to stay
 * in step.
 */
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
#include "widgets/named.h"
#include "widgets/radio_group.h"
#include "widgets/screen_centre.h"
#include "widgets/ui_font.h"

namespace velmora {

namespace {

QStringList ToStringList(std::span<const std::string_view> texts)
{
    QStringList list;
    for (std::string_view text : texts) {
        // The length goes along because a string_view need not end in a null character.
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
    auto* button = Named(new BitButton(text, glyph, parent), name);
    button->setGeometry(geometry);
    return button;
}

}  // namespace

// Each target's group in the order of the stored assignment, with its design names.
const std::array<TfdlgKeyOption::TargetDesign, std::tuple_size_v<HotkeyAssignments>> TfdlgKeyOption::kTargetDesigns{{
    {8, 8, "スクリーン全体", "GroupBox1", "fraFullScreen", "lstFullScreen"},
    {184, 8, "アクティブウィンドウ", "GroupBox2", "fraActiveWindow", "lstActiveWindow"},
    {360, 8, "マウスの下のウィンドウ", "GroupBox3", "fraMouseWindow", "lstMouseWindow"},
    // Below the first, so that the three keep the places they always had.
    {8, 128, "範囲", "GroupBox4", "fraRegion", "lstRegion"},
}};

TfdlgKeyOption::TfdlgKeyOption(MessageBoxes& boxes, SystemSound& sound, std::string settingsFile, QWidget* parent)
    : QDialog(parent), boxes_(boxes), sound_(sound), settingsFile_(std::move(settingsFile))
{
    setObjectName("fdlgKeyOption");
    setWindowTitle("キー設定");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(UiFont());
    // Fits the fixed placements: the lower group ends at 128 + 113 = 241, as the buttons do at 216
    // + 25, leaving 8 below; the third column ends at 360 + 169 = 529, leaving 7.
    setFixedSize(536, 249);

    for (size_t i = 0; i < kTargetDesigns.size(); ++i) {
        targets_[i] = BuildTarget(kTargetDesigns[i]);
    }

    cmdOK = MakeButton(this, "cmdOK", "OK", Glyph::Ok, {344, 216, 89, 25});
    cmdOK->setDefault(true);
    cmdCancel = MakeButton(this, "cmdCancel", "キャンセル", Glyph::Cancel, {440, 216, 89, 25});
    // Otherwise Cancel would become the default button while it has the focus, and Enter would
    // discard the choices.
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &TfdlgKeyOption::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &TfdlgKeyOption::cmdCancelClick);

    QWidget* previous = nullptr;
    // Chains a group's modifiers to its keys, and those keys to the next group's modifiers;
    // previous is null only for the first group.
    for (const TargetControls& target : targets_) {
        if (previous != nullptr) {
            setTabOrder(previous, target.modifiers);
        }
        setTabOrder(target.modifiers, target.keys);
        previous = target.keys;
    }
    setTabOrder(previous, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    // Comes last because it fills the controls made above; a store error is reported here instead
    // of leaving the constructor.
    RunReportingErrors(boxes_, [this] { FormCreate(); });
}

// The group is a child of the dialog, which deletes it, so the returned pointers own nothing.
TfdlgKeyOption::TargetControls TfdlgKeyOption::BuildTarget(const TargetDesign& design)
{
    auto* group = Named(new QGroupBox(design.caption, this), design.group);
    group->setGeometry(design.left, design.top, 169, 113);
    auto* modifiers = Named(new RadioGroup(ToStringList(ModifierRadioTexts()), group), design.modifiers);
    modifiers->setGeometry(8, 16, 57, 89);
    auto* keys = Named(new ListBox(12, group), design.keys);
    keys->addItems(ToStringList(KeyListTexts()));
    keys->setGeometry(72, 22, 89, 81);
    return {group, modifiers, keys};
}

void TfdlgKeyOption::FormCreate()
{
    // Read before any control changes, so a failed read leaves no group half filled.
    const HotkeyAssignments assignments = ReadHotkeyAssignments(settingsFile_);
    for (size_t i = 0; i < targets_.size(); ++i) {
        SelectRow(*targets_[i].keys, KeyCodeToListIndex(assignments[i].key));
        targets_[i].modifiers->SetItemIndex(ModifierToRadioIndex(assignments[i].modifier));
    }
}

void TfdlgKeyOption::SaveAssignment()
{
    HotkeyAssignments assignments;
    for (size_t i = 0; i < targets_.size(); ++i) {
        // With no key selected the row is -1 and PrintScreen is stored. A stored code outside the
        // list was shown as PrintScreen, so OK replaces it with that.
        assignments[i] = {ListIndexToKeyCode(SelectedRow(*targets_[i].keys)),
                          RadioIndexToModifier(targets_[i].modifiers->ItemIndex())};
    }
    WriteHotkeyAssignments(settingsFile_, assignments);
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
