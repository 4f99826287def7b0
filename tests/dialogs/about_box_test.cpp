/*
 * Opens the about box directly and checks its texts, sizes and beep, then that each of four ways
 * of closing hides it and raises no message box. Both tests pass the fixture's fake sound into the
 * box.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/about_box.h"
#include "tests/dialogs/dialog_fixture.h"
#include "widgets/bevel.h"

namespace velmora::test_support {
namespace {

using AboutBoxTest = DialogTest;

TEST_F(AboutBoxTest, EachOpeningBeepsBeforeItShowsTheSameTexts)
{
    for (int opening = 1; opening <= 2; ++opening) {
        TAboutBox box(sound);
        // The constructor alone has to beep, since nothing shows the box here. The fake counts on
        // across both boxes, so the second round expects 2.
        EXPECT_EQ(sound.beeps, opening);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.windowTitle(), "バージョン情報");
        EXPECT_EQ(box.ProductName->text(), "Velmora  Ver 3.00");
        EXPECT_EQ(box.Copyright->text(), "Copyright (C) 2026 Halvane");
        EXPECT_EQ(box.size(), QSize(351, 181));
        EXPECT_EQ(box.ProgramIcon->geometry(), QRect(16, 16, 38, 38));
        EXPECT_EQ(box.cmdOK->geometry(), QRect(136, 152, 89, 25));
    }
}

TEST_F(AboutBoxTest, EnterEscCloseBoxAndOkOnlyClose)
{
    for (int way = 0; way < 4; ++way) {
        // Each round needs a new visible box, because the way tried before has hidden the last
        // one.
        TAboutBox box(sound);
        box.show();
        box.activateWindow();
        switch (way) {
        case 0:
            box.cmdOK->click();
            break;
        case 1:
            QTest::keyClick(&box, Qt::Key_Return);
            break;
        case 2:
            QTest::keyClick(&box, Qt::Key_Escape);
            break;
        default:
            box.close();
        }
        EXPECT_FALSE(box.isVisible()) << way;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace velmora::test_support
