#include <cstdlib>

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

#include "app/aligned_client.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/wait_until.h"

namespace velmora::test_support {
namespace {

struct Placement {
    const char* control;
    const char* parent;
    QRect geometry;
};

// The design at 96 dots per inch: places relative to the containing panel.
const Placement Design[] = {
    {"Panel1", "client", {0, 0, 584, 132}},
    {"Bevel2", "Panel1", {-1, 1, 585, 2}},
    {"Label1", "Panel1", {8, 8, 51, 12}},
    {"txtSaveFolder", "Panel1", {8, 21, 289, 20}},
    {"cmdSaveFolder", "Panel1", {300, 18, 25, 25}},
    {"Label2", "Panel1", {344, 8, 69, 12}},
    {"txtSaveFileHead", "Panel1", {344, 21, 89, 20}},
    {"txtSerNum", "Panel1", {440, 21, 41, 20}},
    {"udSerNum", "Panel1", {481, 21, 16, 20}},
    {"cboFileFormat", "Panel1", {504, 21, 57, 20}},
    {"Label4", "Panel1", {8, 48, 119, 12}},
    {"txtNextSaveFile", "Panel1", {8, 61, 205, 20}},
    {"udNextFileNum", "Panel1", {212, 61, 17, 22}},
    {"cmdFirst", "Panel1", {230, 61, 23, 22}},
    {"Label5", "Panel1", {8, 88, 132, 12}},
    {"txtLastSaveFile", "Panel1", {8, 102, 205, 20}},
    {"Label3", "Panel1", {220, 88, 34, 12}},
    {"txtSize", "Panel1", {220, 102, 77, 20}},
    {"Panel2", "Panel1", {344, 46, 217, 83}},
    {"chkCopyClip", "Panel2", {13, 6, 140, 17}},
    {"chkAfterPreview", "Panel2", {13, 24, 188, 17}},
    {"chkAfterOpen", "Panel2", {13, 42, 140, 17}},
    {"chkAfterNotify", "Panel2", {13, 60, 140, 17}},
    {"pnlPreview", "client", {0, 132, 584, 335}},
    {"imgPreview", "pnlPreview", {2, 2, 580, 331}},
    {"Panel3", "client", {0, 467, 584, 66}},
    {"Bevel1", "Panel3", {0, 1, 585, 2}},
    {"lblFullScreen", "Panel3", {0, 5, 154, 12}},
    {"lblActiveWindow", "Panel3", {0, 20, 206, 12}},
    {"lblMouseWindow", "Panel3", {0, 35, 155, 12}},
    {"lblRegion", "Panel3", {0, 50, 139, 12}},
    {"cmdOpenLastFile", "Panel3", {224, 16, 89, 25}},
    {"cmdOpenSelect", "Panel3", {316, 16, 89, 25}},
    {"cmdOpenAll", "Panel3", {408, 16, 89, 25}},
    {"cmdEnd", "Panel3", {504, 16, 75, 25}},
    {"StatusBar1", "client", {0, 533, 584, 19}},
};

bool IsDark(QColor colour)
{
    return colour.lightness() < 160;
}

using LayoutScreenshotTest = MainWindowTest;

TEST_F(LayoutScreenshotTest, ControlsSitWhereTheDesignPutsThem)
{
    // A save folder as a user's reads, for the screenshot that software centres show.
    WriteStore("[Setting]\nSaveFolder=/home/user/Pictures/\n");
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    const int menuHeight = frmMain.menuBar()->height();
    ASSERT_EQ(Control<AlignedClient>(frmMain, "client").geometry(), QRect(0, menuHeight, 584, 552));
    EXPECT_EQ(frmMain.size(), QSize(584, menuHeight + 552));
    EXPECT_EQ(frmMain.minimumSize(), frmMain.maximumSize());

    for (const Placement& placement : Design) {
        const QWidget* control = &Control<QWidget>(frmMain, placement.control);
        EXPECT_EQ(control->parentWidget()->objectName(), placement.parent) << placement.control;
        if (qobject_cast<const QLabel*>(control) != nullptr) {
            // A label is as large as its text, which the font decides (the label fit test sees it hold the text).
            EXPECT_EQ(control->pos(), placement.geometry.topLeft()) << placement.control;
        } else {
            EXPECT_EQ(control->geometry(), placement.geometry) << placement.control;
        }
        EXPECT_TRUE(control->isVisible()) << placement.control;
    }

    // A compositing window manager shows the window some frames after it is mapped.
    QImage shot;
    const QWidget& preview = Control<QWidget>(frmMain, "pnlPreview");
    WaitUntilOnScreen(
        [&] {
            shot = frmMain.screen()->grabWindow(frmMain.winId()).toImage();
            return shot.pixelColor(preview.mapTo(&frmMain, QPoint(290, 160))) == QColor(Qt::white);
        },
        [&] { frmMain.repaint(); });
    if (const char* folder = std::getenv("VELMORA_SCREENSHOT_DIR")) {
        shot.save(QString(folder) + "/main_window.png");
    }
    ASSERT_EQ(shot.size(), frmMain.size());
    // The colour of the shot at a point of the control of that name.
    const auto pixel = [&](const char* inside, QPoint point) {
        return shot.pixelColor(Control<QWidget>(frmMain, inside).mapTo(&frmMain, point));
    };
    // The preview: a white well with a lowered edge.
    EXPECT_EQ(pixel("pnlPreview", {290, 160}), QColor(Qt::white));
    EXPECT_TRUE(IsDark(pixel("pnlPreview", {0, 100})));
    // The line above the bottom area: shadow, then highlight.
    EXPECT_TRUE(IsDark(pixel("Panel3", {100, 1})));
    EXPECT_FALSE(IsDark(pixel("Panel3", {100, 2})));
    // The next name's field has the colour of the buttons, not of the typing fields.
    EXPECT_EQ(pixel("txtNextSaveFile", {200, 10}), frmMain.palette().color(QPalette::Button));
    EXPECT_NE(pixel("txtSaveFileHead", {85, 10}), frmMain.palette().color(QPalette::Button));
    // The labels' texts are drawn.
    int inked = 0;
    for (int x = 0; x < 51; ++x) {
        inked += IsDark(pixel("Label1", {x, 6})) ? 1 : 0;
    }
    EXPECT_GT(inked, 3);
}

TEST_F(LayoutScreenshotTest, FormsUseTheJapaneseGothic)
{
    TfrmMain& frmMain = MakeWindow();
    const QFontInfo font(Control<QLineEdit>(frmMain, "txtSaveFileHead").font());
    EXPECT_TRUE(font.family() == "ＭＳ Ｐゴシック" || font.family() == "IPAPGothic") << font.family().toStdString();
    EXPECT_EQ(font.pixelSize(), 12);
}

}  // namespace
}  // namespace velmora::test_support
