// What the GNOME back end makes of its parts without the shell: the keys as
// the shell spells them, and what the user is told where the extension is
// not at work.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gnome/advised_screen_capture.h"
#include "platform/gnome/extension_state.h"
#include "platform/gnome/shell_extension_hotkeys.h"
#include "platform/gnome/shell_extension_names.h"
#include "platform/platform_error.h"
#include "tests/fakes/fake_screen_capture.h"

namespace velmora {
namespace {

// The chord's four flags are positional, in the order alt, control, shift and super, and the exact
// comparison pins both the spelling and the order. So {"F12", false, false, true, true} must give
// "<Shift><Super>F12", and a chord without flags gives the bare key name.
TEST(ShellAcceleratorTest, ModifiersComeInTheShellsSpellingBeforeTheKey)
{
    struct Case {
        KeyChord chord;
        const char* accelerator;
    };
    const std::vector<Case> cases{
        {{"Print"}, "Print"},
        {{"Print", true, true}, "<Alt><Control>Print"},
        {{"F12", false, false, true, true}, "<Shift><Super>F12"},
        {{"a", true, true, true, true}, "<Alt><Control><Shift><Super>a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShellAccelerator(c.chord).toStdString(), c.accelerator);
    }
}

TEST(ShellExtensionAdviceTest, SaysHowToEnableOrLoadTheExtensionAndNothingWhereThatWouldNotHelp)
{
    // The literals join at compile time, so the UUID has to stay a string literal macro. The same
    // command is looked for in the advice for a disabled extension and for one not loaded.
    const std::string enable = "gnome-extensions enable " VELMORA_SHELL_EXTENSION_UUID;
    const std::string disabled = ShellExtensionAdvice({ExtensionState::Disabled, {}});
    EXPECT_NE(disabled.find(enable), std::string::npos) << disabled;
    EXPECT_NE(disabled.find("「拡張機能」アプリ"), std::string::npos) << disabled;
    // An extension that is not loaded needs a new login besides being enabled, so both hints must
    // be in the text.
    const std::string notLoaded = ShellExtensionAdvice({ExtensionState::NotLoaded, {}});
    EXPECT_NE(notLoaded.find(enable), std::string::npos) << notLoaded;
    EXPECT_NE(notLoaded.find("ログインし直す"), std::string::npos) << notLoaded;
    // The second member carries a detail, here the error or the program's path, that must reach
    // the user inside the advice.
    EXPECT_NE(ShellExtensionAdvice({ExtensionState::Failed, "SyntaxError"}).find("SyntaxError"), std::string::npos);
    EXPECT_NE(ShellExtensionAdvice({ExtensionState::Refused, "/usr/bin/velmora"}).find("/usr/bin/velmora にだけ答えます"),
              std::string::npos);
    // An empty string stands for no advice, so these states must give exactly that.
    for (const ExtensionState state : {ExtensionState::NoShell, ExtensionState::Loaded, ExtensionState::Absent}) {
        EXPECT_EQ(ShellExtensionAdvice({state, {}}), "");
    }
}

TEST(AdvisedScreenCaptureTest, TargetsTheSessionRefusesAreRefusedWithTheAdviceAndTheOthersPassThrough)
{
    fakes::FakeScreenCapture session;
    session.capabilities.Refuse(CaptureTarget::ActiveWindow, "このデスクトップは知らせません");
    session.capabilities.Refuse(CaptureTarget::MouseWindow, "このデスクトップは知らせません");
    // The advice differs from the session's own reason, so the checks below can tell that it
    // replaces that reason.
    AdvisedScreenCapture advised(session, "拡張機能を有効にしてください");

    const CaptureCapabilities capabilities = advised.Capabilities();
    EXPECT_TRUE(capabilities.CanCapture(CaptureTarget::FullScreen));
    EXPECT_EQ(capabilities.ReasonFor(CaptureTarget::ActiveWindow), "拡張機能を有効にしてください");
    EXPECT_EQ(capabilities.ReasonFor(CaptureTarget::MouseWindow), "拡張機能を有効にしてください");
    EXPECT_TRUE(advised.Capture(CaptureTarget::FullScreen).has_value());
    // A try block is used because the message matters as well as the exception's type.
    try {
        advised.Capture(CaptureTarget::ActiveWindow);
        ADD_FAILURE() << "the active window was captured";
    } catch (const PlatformError& error) {
        EXPECT_STREQ(error.what(), "拡張機能を有効にしてください");
    }
    // Only the full screen request reached the wrapped capture: the refused one was stopped before
    // it.
    EXPECT_EQ(session.requested, std::vector<CaptureTarget>{CaptureTarget::FullScreen});
}

}  // namespace
}  // namespace velmora
