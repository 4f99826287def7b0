// The key settings dialog and the main window as the Windows build lays them
// out: the design's places, and no label under a button, as on Linux.
#include <string>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "hotkeys/key_settings_dialog.h"
#include "tests/app/fake_app_services.h"
#include "tests/app/label_faults.h"
#include "tests/app/main_window_places.h"
#include "tests/dialogs/key_dialog_places.h"
#include "tests/support/control.h"
#include "widgets/list_box.h"
#include "widgets/radio_group.h"

namespace velmora::test_support {
namespace {

// Gives each test its own QApplication, which must exist before the first widget is made. The
// dialog and window are locals of the test bodies, so they are destroyed before it.
class WindowsLayoutTest : public ::testing::Test, protected FakeAppServices {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    // Only forms the path; the file itself is not created here.
    std::string StoreFile() const { return folder_.path().toStdString() + "/Velmora.ini"; }

    // QApplication keeps referring to argc and argv for its whole life, so they are members
    // declared ahead of it: built earlier, destroyed later.
    int argc_ = 1;
    char name_[5] = "test";
    char* argv_[1] = {name_};
    QApplication application_{argc_, argv_};

private:
    // Holds the settings path given to the windows, so the tests keep clear of the user's own
    // settings.
    QTemporaryDir folder_;
};

TEST_F(WindowsLayoutTest, KeyDialogPutsEachGroupAndButtonWhereTheDesignDoes)
{
    TfdlgKeyOption dialog(boxes, sound, StoreFile());
    for (const key_dialog_places::GroupPlace& place : key_dialog_places::kGroups) {
        // A widget's geometry is relative to its parent, so one expected place for the modifiers
        // and one for the keys can serve every group, whatever the group's origin.
        auto& box = Control<QGroupBox>(dialog, place.box);
        EXPECT_EQ(box.geometry(), QRect(place.origin, key_dialog_places::kGroupSize)) << place.caption;
        EXPECT_EQ(Control<RadioGroup>(box, place.modifiers).geometry(), key_dialog_places::kModifiersPlace) << place.caption;
        EXPECT_EQ(Control<ListBox>(box, place.keys).geometry(), key_dialog_places::kKeysPlace) << place.caption;
    }
    EXPECT_EQ(Control<QPushButton>(dialog, "cmdOK").geometry(), key_dialog_places::kOkPlace);
    EXPECT_EQ(Control<QPushButton>(dialog, "cmdCancel").geometry(), key_dialog_places::kCancelPlace);
}

TEST_F(WindowsLayoutTest, MainWindowKeepsItsButtonsInPlaceAndNoLabelUnderThem)
{
    const TfrmMain frmMain(Services(StoreFile()));
    // Each fault is added as a failure of its own, so one run names them all; an empty list
    // passes.
    for (const std::string& fault : LabelFaults(frmMain)) {
        ADD_FAILURE() << fault;
    }
    for (const auto& [name, place] : main_window_places::kButtons) {
        EXPECT_EQ(Control<QPushButton>(frmMain, name).geometry(), place) << name;
    }
}

}  // namespace
}  // namespace velmora::test_support
