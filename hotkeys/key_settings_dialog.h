#pragma once

#include <string>

#include <QDialog>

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
    void BuildTarget(QPoint place, const QString& caption, QGroupBox*& group, RadioGroup*& modifiers, ListBox*& keys);
    void SaveAssignment();

    MessageBoxes& boxes_;
    SystemSound& sound_;
    const std::string settingsFile_;

    // The design's controls, found by these names as objects too.
    QGroupBox* GroupBox1 = nullptr;
    RadioGroup* fraFullScreen = nullptr;
    ListBox* lstFullScreen = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    RadioGroup* fraActiveWindow = nullptr;
    ListBox* lstActiveWindow = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    RadioGroup* fraMouseWindow = nullptr;
    ListBox* lstMouseWindow = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    RadioGroup* fraRegion = nullptr;
    ListBox* lstRegion = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace velmora
