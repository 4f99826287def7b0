/*
 * Checks how a failure becomes the text a user sees, from the exception's type to the closing full
 * stop and the box's caption.
 */
#include "platform/message_boxes.h"
#include "platform/platform_error.h"

#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DefaultErrorDisplay, AppendsAFullStopUnlessTheTextEndsAtOrBeforeIt)
{
    // The last character is compared by its code: "/" (0x2F) lies after "." (0x2E) and gets a full
    // stop, "!" (0x21) and a space (0x20) lie before it and do not. An empty text gets one too.
    EXPECT_EQ(WithFullStop("ファイル /x/capt_001.BMP を作成できません"), "ファイル /x/capt_001.BMP を作成できません.");
    EXPECT_EQ(WithFullStop("done."), "done.");
    EXPECT_EQ(WithFullStop("done!"), "done!");
    EXPECT_EQ(WithFullStop("done "), "done ");
    EXPECT_EQ(WithFullStop("a/"), "a/.");
    EXPECT_EQ(WithFullStop(""), ".");
}

class RecordingBoxes : public MessageBoxes {
public:
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override
    {
        shown = text + "|" + caption + "|" + std::to_string(static_cast<int>(icon));
    }
    std::string shown;
};

TEST(DefaultErrorDisplay, ShowsTheErrorInAnErrorBoxCaptionedWithTheTitle)
{
    RecordingBoxes boxes;
    ShowError(boxes, "ストリームへの書き込みエラー");
    EXPECT_EQ(boxes.shown, "ストリームへの書き込みエラー.|Velmora|" + std::to_string(static_cast<int>(MessageIcon::Error)));
}

TEST(DefaultErrorDisplay, TellsEveryFailureInJapanese)
{
    EXPECT_EQ(UserMessageOf(PlatformError("クリップボードを開くことができません")), "クリップボードを開くことができません");
    EXPECT_EQ(UserMessageOf(std::bad_alloc()), "システム リソースが足りません");
    // The exception's own English text is dropped for a general message.
    EXPECT_EQ(UserMessageOf(std::out_of_range("CaptureBitmap::ReadRowRgb: no such row")), "予期しないエラーが発生しました");
}

}  // namespace
}  // namespace velmora
