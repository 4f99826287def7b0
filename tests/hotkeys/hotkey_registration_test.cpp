/*
 * Checks how the stored settings become bound hotkeys, label texts and error reports. A test
 * prepares the settings file and the fake hotkey service, calls Register, and then compares what
 * the fake bound, the texts returned and the recorded beeps and boxes. Identifiers 100 to 103
 * stand for full screen, active window, mouse window and region, in that order. The preparation
 * has to come before Register, which does the reading and binding in one call.
 */
#include "hotkeys/hotkey_registration.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../settings/settings_folder.h"
#include "settings/settings_store.h"
#include "tests/fakes/fake_hotkey_service.h"

namespace velmora {
namespace {

// Records beeps and boxes in one sequence so their order shows.
class Recorder : public SystemSound, public MessageBoxes {
public:
    void Bell() override { events.push_back("beep"); }
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override
    {
        // Checked here so that each box shown in these tests is held to the same caption and icon,
        // and the tests need to compare only its text.
        EXPECT_EQ(caption, "Velmora");
        EXPECT_EQ(icon, MessageIcon::Error);
        events.push_back(text);
    }
    std::vector<std::string> events;
};

class HotkeyRegistrationTest : public SettingsFolderTest {
protected:
    // The recorder is passed twice, once as the sound and once as the message boxes, which puts
    // both into one list.
    HotkeyTexts Register() { return RegisterCaptureHotkeys({hotkeys, recorder, recorder, StoreFile().string()}); }

    fakes::FakeHotkeyService hotkeys;
    Recorder recorder;
};

// Comes before the reason in each report of a refused key.
const std::string kFailureHead = "ホットキーの登録に失敗しました！\r\n\r\n";

TEST_F(HotkeyRegistrationTest, AFirstStartRegistersTheDefaults)
{
    const HotkeyTexts texts = Register();
    EXPECT_EQ(hotkeys.bound[100], KeyChord{.keysym = "Print"});
    EXPECT_EQ(hotkeys.bound[101], (KeyChord{.keysym = "Print", .alt = true}));
    EXPECT_EQ(hotkeys.bound[102], KeyChord{.keysym = "F12"});
    EXPECT_EQ(hotkeys.bound[103], (KeyChord{.keysym = "Print", .shift = true}));
    EXPECT_EQ(texts.fullScreen, "[PrintScreen]でスクリーン全体");
    EXPECT_EQ(texts.activeWindow, "[Alt]+[PrintScreen]でアクティブウィンドウ");
    EXPECT_EQ(texts.mouseWindow, "[F12]でマウスの下のウィンドウ");
    EXPECT_EQ(texts.region, "[Shift]+[PrintScreen]で範囲");
    EXPECT_TRUE(recorder.events.empty());
}

// The modifier number is a sum of 1 for Alt and 2 for Control, so 3 binds both. Key 65 is bound as
// "a" and key 123 as "F12". The targets missing from the file are not checked here.
TEST_F(HotkeyRegistrationTest, StoredValuesAreUsedExactlyAsRead)
{
    WriteStoreFile("[Setting]\nKeyFullScreen=65\nModFullScreen=2\nKeyMouseWindow=123\nModMouseWindow=3\n");
    const HotkeyTexts texts = Register();
    EXPECT_EQ(hotkeys.bound[100], (KeyChord{.keysym = "a", .control = true}));
    EXPECT_EQ(hotkeys.bound[102], (KeyChord{.keysym = "F12", .alt = true, .control = true}));
    // The text is pinned apart from the binding: key 65 has no name in it, and modifier 3 adds
    // nothing before [F12].
    EXPECT_EQ(texts.fullScreen, "[Ctrl]+でスクリーン全体");
    EXPECT_EQ(texts.mouseWindow, "[F12]でマウスの下のウィンドウ");
}

// Targets are registered in order, so the full screen gets Ctrl+F5 and the active window, asking
// for the same chord, is refused. Its text becomes empty, and the mouse window after it is still
// registered.
TEST_F(HotkeyRegistrationTest, ASecondTargetOnTheSameCombinationIsRefusedAndReported)
{
    WriteStoreFile("[Setting]\nKeyFullScreen=116\nModFullScreen=2\nKeyActiveWindow=116\nModActiveWindow=2\n");
    const HotkeyTexts texts = Register();
    EXPECT_EQ(texts.fullScreen, "[Ctrl]+[F5]でスクリーン全体");
    EXPECT_EQ(texts.activeWindow, "");
    EXPECT_EQ(texts.mouseWindow, "[F12]でマウスの下のウィンドウ");
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"beep", kFailureHead + "アクティブウィンドウのキャプチャに割り当てられたキーが"
                                                                "すでに他のソフトで使われている可能性があります。"}));
}

TEST_F(HotkeyRegistrationTest, AKeyTheDesktopKeepsIsReportedWithItsSettingAndShownUnavailable)
{
    // Pairs a chord with the desktop's reason, which ends up at the end of the message. Unlike a
    // refused chord, whose text is empty, a kept one keeps its text behind a mark.
    hotkeys.keptByDesktop = {{{.keysym = "Print"}, "設定 show-screenshot-ui で使われています。"}};
    const HotkeyTexts texts = Register();
    EXPECT_EQ(texts.fullScreen, "（使用できません）[PrintScreen]でスクリーン全体");
    EXPECT_EQ(texts.activeWindow, "[Alt]+[PrintScreen]でアクティブウィンドウ");
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"beep", kFailureHead + "スクリーン全体のキャプチャに割り当てられたキーは使えません。"
                                                                "設定 show-screenshot-ui で使われています。"}));
}

TEST_F(HotkeyRegistrationTest, ASecondInstanceSeesFourRefusalsInTargetOrder)
{
    hotkeys.taken = {{.keysym = "Print"}, {.keysym = "Print", .alt = true}, {.keysym = "F12"},
                     {.keysym = "Print", .shift = true}};
    const HotkeyTexts texts = Register();
    // The joined string is empty only if each of the four texts is.
    EXPECT_EQ(texts.fullScreen + texts.activeWindow + texts.mouseWindow + texts.region, "");
    // Four refusals with a beep and a box each make eight events, so the boxes are at the odd
    // indexes.
    ASSERT_EQ(recorder.events.size(), 8u);
    EXPECT_EQ(recorder.events[0], "beep");
    // rfind with position 0 can match only at the start, so a result of 0 means that the message
    // begins with this text.
    EXPECT_EQ(recorder.events[1].rfind(kFailureHead + "スクリーン全体", 0), 0u);
    EXPECT_EQ(recorder.events[3].rfind(kFailureHead + "アクティブウィンドウ", 0), 0u);
    EXPECT_EQ(recorder.events[5].rfind(kFailureHead + "マウスの下のウィンドウ", 0), 0u);
    EXPECT_EQ(recorder.events[7], kFailureHead + "範囲のキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。");
}

TEST_F(HotkeyRegistrationTest, WhereTheSessionKeepsTheKeysTheLabelsNameTheCommandToBind)
{
    // With no keys to grab, nothing is bound and nothing is reported as failed; the texts name the
    // command for each target instead.
    hotkeys.grabsKeys = false;
    const HotkeyTexts texts = Register();
    EXPECT_TRUE(hotkeys.bound.empty());
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(texts.fullScreen, "デスクトップのキー設定 (velmora --capture full) でスクリーン全体");
    EXPECT_EQ(texts.activeWindow, "デスクトップのキー設定 (velmora --capture active) でアクティブウィンドウ");
    EXPECT_EQ(texts.mouseWindow, "デスクトップのキー設定 (velmora --capture mouse) でマウスの下のウィンドウ");
    EXPECT_EQ(texts.region, "デスクトップのキー設定 (velmora --capture region) で範囲");
}

TEST_F(HotkeyRegistrationTest, ATypedValueStopsTheRegistrationWithTheStoreError)
{
    // The value is in the settings format's notation for a typed variant, not a plain number.
    WriteStoreFile("[Setting]\nKeyFullScreen=@Variant(\\0\\0\\0\\x2\\0\\0\\0,)\n");
    try {
        Register();
        FAIL() << "no error";
    } catch (const SettingsError& error) {
        EXPECT_EQ(std::string(error.what()), "'KeyFullScreen' のデータ型が不正です");
    }
    // The error comes before the first binding, so no hotkey is left registered when the exception
    // leaves.
    EXPECT_TRUE(hotkeys.bound.empty());
}

TEST_F(HotkeyRegistrationTest, UnregisteringReleasesAllFourIdentifiersInOrder)
{
    // Nothing was registered first: the four identifiers are released whether or not they were
    // bound.
    UnregisterCaptureHotkeys(hotkeys);
    EXPECT_EQ(hotkeys.unbound, (std::vector<int32_t>{100, 101, 102, 103}));
}

}  // namespace
}  // namespace velmora
