/*
 * Checks which hint belongs to a control and when the status bar shows it. A control without a
 * text of its own gets the window's banner; the status bar follows the pointer and, while a menu
 * is open, the highlighted item. Pointer tests need the window shown and wait for the event loop,
 * because moving the cursor takes effect through events. Tool tips stay off throughout.
 */
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolTip>

#include "app/preview_image.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/wait_until.h"
#include "widgets/control_hints.h"
#include "widgets/status_panel.h"

namespace velmora::test_support {
namespace {

const QString Banner = "Velmora Ver 3.00 Copyright (C) 2026 Halvane";

using StatusHintsTest = MainWindowTest;

TEST_F(StatusHintsTest, ControlsWithoutHintShowTheirWindowsBanner)
{
    TfrmMain& frmMain = MakeWindow();
    // Labels, panels and the preview have no hint of their own, so the search for one must end at
    // the window's banner.
    for (const char* plain : {"pnlPreview", "imgPreview", "Label1", "Panel3", "StatusBar1", "client"}) {
        EXPECT_EQ(EffectiveHint(&Control<QWidget>(frmMain, plain)), Banner) << plain;
    }
    EXPECT_EQ(EffectiveHint(&Control<QPushButton>(frmMain, "cmdEnd")), "Velmoraを終了します。");
    // The folder's button and its text field share one hint.
    EXPECT_EQ(EffectiveHint(&Control<QPushButton>(frmMain, "cmdSaveFolder")),
              EffectiveHint(&Control<QLineEdit>(frmMain, "txtSaveFolder")));
}

TEST_F(StatusHintsTest, StatusBarFollowsThePointer)
{
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    const StatusPanel& status = Control<StatusPanel>(frmMain, "StatusBar1");
    const auto pointAt = [](const QWidget& widget) { QCursor::setPos(widget.mapToGlobal(widget.rect().center())); };
    pointAt(Control<QPushButton>(frmMain, "cmdEnd"));
    EXPECT_TRUE(WaitUntil([&] { return status.Text() == "Velmoraを終了します。"; }));
    pointAt(Control<PreviewImage>(frmMain, "imgPreview"));
    EXPECT_TRUE(WaitUntil([&] { return status.Text() == Banner; }));
    // Well outside the frame the text is empty; the banner belongs to the window's surface, not to
    // the whole screen.
    QCursor::setPos(frmMain.frameGeometry().bottomRight() + QPoint(200, 200));
    EXPECT_TRUE(WaitUntil([&] { return status.Text().isEmpty(); }));
}

TEST_F(StatusHintsTest, OpenMenuShowsTheHighlightedItemsHint)
{
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    StatusPanel& status = Control<StatusPanel>(frmMain, "StatusBar1");
    QMenu& file = Control<QMenu>(frmMain, "mnuFile");
    QMenu& option = Control<QMenu>(frmMain, "mnuOption");
    const QPushButton& end = Control<QPushButton>(frmMain, "cmdEnd");
    // A text of the test's own, so that the empty status below shows that opening the menu cleared
    // it.
    status.SetText("before");
    frmMain.menuBar()->setActiveAction(file.menuAction());
    ASSERT_TRUE(WaitUntil([&] { return file.isVisible(); }));
    // The menu's own title has no hint.
    EXPECT_TRUE(status.Text().isEmpty());
    // Highlighting an item updates the status within the call, so the checks need no wait.
    file.setActiveAction(&Control<QAction>(frmMain, "mnuEnd"));
    EXPECT_EQ(status.Text(), "Velmoraを終了します。");
    file.setActiveAction(&Control<QAction>(frmMain, "mnuOpenAll"));
    EXPECT_EQ(status.Text(), EffectiveHint(&Control<QPushButton>(frmMain, "cmdOpenAll")));
    frmMain.menuBar()->setActiveAction(option.menuAction());
    ASSERT_TRUE(WaitUntil([&] { return option.isVisible(); }));
    // A submenu's entry has a hint, unlike the titles in the menu bar.
    option.setActiveAction(Control<QMenu>(frmMain, "mnuKaizoudo").menuAction());
    EXPECT_EQ(status.Text(), "キャプチャ時の解像度を設定します。");
    // Back to what lies under the pointer once the menu has gone.
    QCursor::setPos(end.mapToGlobal(end.rect().center()));
    // The pointer already rests on the button when the menu closes, so its hint must come back
    // without another movement.
    option.close();
    EXPECT_TRUE(WaitUntil([&] { return status.Text() == "Velmoraを終了します。"; }));
}

TEST_F(StatusHintsTest, NoToolTipEverPopsUp)
{
    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    QPushButton& end = Control<QPushButton>(frmMain, "cmdEnd");
    // Gives the button a tip to show; without one, nothing could pop up anyway.
    end.setToolTip("a tip");
    const QPoint centre = end.rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, end.mapToGlobal(centre));
    // The event Qt sends after the pointer has rested on a widget, sent directly to spare the test
    // the delay.
    QApplication::sendEvent(&end, &event);
    QApplication::processEvents();
    EXPECT_FALSE(QToolTip::isVisible());
}

}  // namespace
}  // namespace velmora::test_support
