#pragma once

#include <QDialog>

#include "platform/system_sound.h"

class QLabel;
class QPushButton;

namespace velmora {

class BevelPanel;

// The version dialog: the program's name, version and maker. Each opening is a
// new dialog, and each beeps once as it is made.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    TAboutBox(SystemSound& sound, QWidget* parent = nullptr);

    BevelPanel* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();

    SystemSound& sound_;
};

}  // namespace velmora
