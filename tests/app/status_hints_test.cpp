#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolTip>

#include "capture/preview_image.h"
#include "platform/qt/bevel.h"
#include "platform/qt/control_hints.h"
#include "app/aligned_client.h"
#include "platform/qt/status_panel.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/wait_until.h"

namespace velmora::test_support {
namespace {

const QString Banner = "Velmora Ver 3.00 Copyright (C) 2026 Halvane";

using StatusHintsTest = MainWindowTest;

TEST_F(StatusHintsTest, ControlsWithoutHintShowTheirWindowsBanner)
{
    TfrmMain& frmMain = MakeWindow();
    for (QWidget* plain : std::initializer_list<QWidget*>{frmMain.pnlPreview, frmMain.imgPreview, frmMain.Label1,
                                                          frmMain.Panel3, frmMain.StatusBar1, frmMain.client}) {
        EXPECT_EQ(EffectiveHint(plain), Banner) << plain->objectName().toStdString();
    }
    EXPECT_EQ(EffectiveHint(frmMain.cmdEnd), "Velmoraを終了します。");
    EXPECT_EQ(EffectiveHint(frmMain.cmdSaveFolder), EffectiveHint(frmMain.txtSaveFolder));
}

TEST_F(StatusHintsTest, StatusBarFollowsThePointer)
{
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    const auto pointAt = [](QWidget* widget) { QCursor::setPos(widget->mapToGlobal(widget->rect().center())); };
    pointAt(frmMain.cmdEnd);
    EXPECT_TRUE(WaitUntil([&] { return frmMain.StatusBar1->Text() == "Velmoraを終了します。"; }));
    pointAt(frmMain.imgPreview);
    EXPECT_TRUE(WaitUntil([&] { return frmMain.StatusBar1->Text() == Banner; }));
    QCursor::setPos(frmMain.frameGeometry().bottomRight() + QPoint(200, 200));
    EXPECT_TRUE(WaitUntil([&] { return frmMain.StatusBar1->Text().isEmpty(); }));
}

TEST_F(StatusHintsTest, OpenMenuShowsTheHighlightedItemsHint)
{
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    frmMain.StatusBar1->SetText("before");
    frmMain.menuBar()->setActiveAction(frmMain.mnuFile->menuAction());
    ASSERT_TRUE(WaitUntil([&] { return frmMain.mnuFile->isVisible(); }));
    // The menu's own title has no hint.
    EXPECT_TRUE(frmMain.StatusBar1->Text().isEmpty());
    frmMain.mnuFile->setActiveAction(frmMain.mnuEnd);
    EXPECT_EQ(frmMain.StatusBar1->Text(), "Velmoraを終了します。");
    frmMain.mnuFile->setActiveAction(frmMain.mnuOpenAll);
    EXPECT_EQ(frmMain.StatusBar1->Text(), EffectiveHint(frmMain.cmdOpenAll));
    frmMain.menuBar()->setActiveAction(frmMain.mnuOption->menuAction());
    ASSERT_TRUE(WaitUntil([&] { return frmMain.mnuOption->isVisible(); }));
    frmMain.mnuOption->setActiveAction(frmMain.mnuKaizoudo->menuAction());
    EXPECT_EQ(frmMain.StatusBar1->Text(), "キャプチャ時の解像度を設定します。");
    // Back to what lies under the pointer once the menu has gone.
    QCursor::setPos(frmMain.cmdEnd->mapToGlobal(frmMain.cmdEnd->rect().center()));
    frmMain.mnuOption->close();
    EXPECT_TRUE(WaitUntil([&] { return frmMain.StatusBar1->Text() == "Velmoraを終了します。"; }));
}

TEST_F(StatusHintsTest, NoToolTipEverPopsUp)
{
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    frmMain.cmdEnd->setToolTip("a tip");
    const QPoint centre = frmMain.cmdEnd->rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, frmMain.cmdEnd->mapToGlobal(centre));
    QApplication::sendEvent(frmMain.cmdEnd, &event);
    QApplication::processEvents();
    EXPECT_FALSE(QToolTip::isVisible());
}

}  // namespace
}  // namespace velmora::test_support
