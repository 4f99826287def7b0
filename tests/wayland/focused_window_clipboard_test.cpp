/*
 * Checks a clipboard that wraps the toolkit's and asks a callback whether the window has the
 * focus. The fake toolkit counts the copies that reach it, and the tests switch the focus through
 * a local variable that the callback reads at each call. A copy without the focus throws once per
 * clipboard object, so each test builds its own.
 */
#include "platform/wayland/focused_window_clipboard.h"

#include <QImage>
#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "tests/fakes/fake_clipboard.h"

namespace velmora {
namespace {

TEST(FocusedWindowClipboardTest, ACopyWithoutTheFocusIsReportedOnceAndEveryCopyIsTried)
{
    fakes::FakeClipboard toolkit;
    bool focused = false;
    FocusedWindowClipboard clipboard(toolkit, [&focused] { return focused; });
    const QImage capture(4, 3, QImage::Format_RGB32);

    try {
        clipboard.SetImage(capture);
        FAIL() << "the first copy without the focus is reported";
    } catch (const PlatformError& error) {
        const std::string message = error.what();
        // rfind from position 0 matches only at the start, so this checks the prefix.
        EXPECT_EQ(message.rfind("クリップボードを開くことができません: ", 0), 0u) << message;
        EXPECT_NE(message.find("Velmora のウィンドウを選んでからキャプチャすればコピーされます"), std::string::npos)
            << "it says what to do";
    }
    EXPECT_NO_THROW(clipboard.SetImage(capture)) << "the user has been told";
    focused = true;
    EXPECT_NO_THROW(clipboard.SetImage(capture));
    // The copy that threw counts too: the image went to the toolkit although the focus was
    // missing.
    EXPECT_EQ(toolkit.copies, 3);
}

TEST(FocusedWindowClipboardTest, WithTheFocusOrNothingToCopyNothingIsReported)
{
    fakes::FakeClipboard toolkit;
    bool focused = true;
    FocusedWindowClipboard clipboard(toolkit, [&focused] { return focused; });
    EXPECT_NO_THROW(clipboard.SetImage(QImage(4, 3, QImage::Format_RGB32)));
    focused = false;
    EXPECT_NO_THROW(clipboard.SetImage(QImage())) << "emptying the clipboard is no copy";
    toolkit.heldElsewhere = true;
    EXPECT_THROW(clipboard.SetImage(QImage(4, 3, QImage::Format_RGB32)), PlatformError)
        << "the toolkit's own failure comes through";
}

}  // namespace
}  // namespace velmora
