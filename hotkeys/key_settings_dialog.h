#pragma once

#include <array>
#include <string>

#include <QDialog>

#include "hotkeys/hotkey_assignment.h"
#include "platform/message_boxes.h"
#include "platform/system_sound.h"

class QGroupBox;
class QPushButton;

namespace velmora {

class ListBox;
class RadioGroup;

// The dialog that assigns the four capture hotkeys, one modifier and one key
// each. It shows the stored assignment and stores it again on OK; the hotkeys
// registered now stay until the next start.
class TfdlgKeyOption : public QDialog {
    Q_OBJECT
public:
    // Loads the stored assignment (FormCreate); a store error is shown and the
    // dialog opens without selections.
    TfdlgKeyOption(MessageBoxes& boxes, SystemSound& sound, std::string settingsFile, QWidget* parent = nullptr);

    void FormCreate();
    void cmdOKClick();
    void cmdCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One target's group: its place in the dialog, caption and design names.
    struct TargetDesign {
        int left;
        int top;
        const char* caption;
        const char* group;
        const char* modifiers;
        const char* keys;
    };
    struct TargetControls {
        QGroupBox* group = nullptr;
        RadioGroup* modifiers = nullptr;
        ListBox* keys = nullptr;
    };
    static const std::array<TargetDesign, std::tuple_size_v<HotkeyAssignments>> kTargetDesigns;

    TargetControls BuildTarget(const TargetDesign& design);
    void SaveAssignment();

    MessageBoxes& boxes_;
    SystemSound& sound_;
    const std::string settingsFile_;

    // The design's controls, found by their design names as objects too:
    // each target's, in the order of the stored assignment, then the buttons.
    std::array<TargetControls, std::tuple_size_v<HotkeyAssignments>> targets_;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace velmora
