#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

#include "app/aligned_client.h"
#include "platform/program_folder.h"
#include "platform/qt/status_panel.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/wait_until.h"

namespace velmora::test_support {
namespace {

using MainWindowStartTest = MainWindowTest;

TEST_F(MainWindowStartTest, PositionRoundTrip)
{
    WriteStore("[Startup]\nLeft=100\nTop=50\n");
    TfrmMain& frmMain = MakeWindow();
    EXPECT_EQ(frmMain.pos(), QPoint(100, 50));
    ShowWindow();
    EXPECT_EQ(frmMain.frameGeometry().topLeft(), QPoint(100, 50));
    EXPECT_EQ(frmMain.pos(), QPoint(100, 50));
}

}  // namespace
}  // namespace velmora::test_support
