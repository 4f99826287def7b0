/*
 * Runs the program's portal client against fake portals, which are separate processes on a session
 * bus. A test starts a portal, registers the stored hotkeys through RegisterCaptureHotkeys, and
 * then looks at the label texts, the message boxes and what the fake says it was asked to bind.
 * Activations travel back as D-Bus signals, so they arrive only while WaitUntil runs the event
 * loop. Only one portal can hold the name at a time, so each must be gone before the next starts.
 */
#include "platform/wayland/global_shortcuts_portal.h"

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "hotkeys/hotkey_assignment.h"
#include "hotkeys/hotkey_registration.h"
#include "platform/virtual_key_names.h"
#include "tests/fakes/fake_message_boxes.h"
#include "tests/fakes/fake_system_sound.h"
#include "tests/support/session_bus_test.h"
#include "tests/support/wait_until.h"

namespace velmora {
namespace {

class GlobalShortcutsPortalTest : public test_support::SessionBusTest {
protected:
    // Each test starts its own portal.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Ctrl+Shift+A, Alt+PrintScreen, F12, Shift+PrintScreen.
        WriteHotkeyAssignments(settingsFile, {{{0x41, stored_modifier::Control | stored_modifier::Shift},
                                               {0x2C, stored_modifier::Alt},
                                               {0x7B, 0},
                                               {0x2C, stored_modifier::Shift}}});
    }

    // Runs after a failed test too, so no portal is left holding the name for the next one.
    void TearDown() override { StopPortal(); }

    // Until the bus has taken the portal's name back, no other portal can have it.
    void StopPortal()
    {
        // The process ends first and the bus notices its closed connection a little later, hence
        // the second wait. Calling this with no portal running does no harm: kill does nothing and
        // the name is already free, as when TearDown follows a test that stopped its own portal.
        portal.kill();
        portal.waitForFinished();
        ASSERT_TRUE(test_support::WaitUntil([] {
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.portal.Desktop");
        }));
    }

    void StartPortal(const QString& program, const QStringList& arguments)
    {
        portal.start(program, arguments);
        // The fakes print "ready" only after they have taken their name, so a call made after this
        // line finds the portal. If a fake ends early, its error output goes into the failure
        // message.
        ASSERT_TRUE(portal.waitForReadyRead(30000)) << portal.readAllStandardError().toStdString();
        ASSERT_EQ(portal.readLine().trimmed(), "ready");
    }

    HotkeyTexts Register()
    {
        return RegisterCaptureHotkeys({hotkeys, sound, boxes, settingsFile});
    }

    QDBusMessage Control(const QString& method, const QVariantList& arguments = {})
    {
        // Calls the fake's own interface, not the portal's. Blocking is no deadlock, since the
        // fake answers from its own process; after 10 seconds the call gives an error message
        // instead.
        QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.portal.Desktop", "/test",
                                                           "net.halvane.Velmora.FakeGlobalShortcuts", method);
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    }

    QTemporaryDir folder;
    // Built from folder, so it must stay declared after it.
    const std::string settingsFile = folder.filePath("velmora.ini").toStdString();
    QProcess portal;
    // The number is what the handler receives and the name is what the portal knows the shortcut
    // by: "mouse" on the bus comes back as 102. The order is that of the keys written in SetUp, so
    // "full" gets the first one, Ctrl+Shift+A.
    GlobalShortcutsPortal hotkeys{{{100, "full", "スクリーン全体"},
                                   {101, "active", "アクティブウィンドウ"},
                                   {102, "mouse", "マウスの下のウィンドウ"},
                                   {103, "region", "範囲"}}};
    fakes::FakeSystemSound sound;
    fakes::FakeMessageBoxes boxes;
};

TEST(ShortcutTriggerTest, AChordIsItsModifiersInTheStandardsNamesThenItsKeysym)
{
    EXPECT_EQ(ShortcutTrigger({.keysym = "Print"}), "Print");
    // The modifiers come out in a fixed order, whatever the order of the fields: control, alt,
    // shift, super.
    EXPECT_EQ(ShortcutTrigger({.keysym = "a", .alt = true, .control = true, .shift = true, .super = true}),
              "CTRL+ALT+SHIFT+LOGO+a");
    EXPECT_EQ(ShortcutTrigger({.keysym = "", .alt = true}), "") << "a chord without key has no trigger";
}

TEST_F(GlobalShortcutsPortalTest, TheStoredKeysAreBoundAsPreferredTriggersAndAnActivationIsThatPress)
{
    StartPortal(VELMORA_FAKE_GLOBAL_SHORTCUTS_PORTAL, {});
    std::vector<int32_t> presses;
    // Set before registering, so that no activation can come without a handler.
    hotkeys.SetHandler([&presses](int32_t id) { presses.push_back(id); });

    const HotkeyTexts texts = Register();

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(texts.activeWindow, "[Alt]+[PrintScreen]でアクティブウィンドウ");
    EXPECT_EQ(texts.mouseWindow, "[F12]でマウスの下のウィンドウ");
    const QDBusReply<QStringList> bound = Control("Bound");
    ASSERT_TRUE(bound.isValid()) << bound.error().message().toStdString();
    // The stored virtual keys arrive as keysym names: 0x41 with Control and Shift becomes
    // CTRL+SHIFT+a, with a small letter, and 0x2C with Alt becomes ALT+Print.
    EXPECT_EQ(bound.value(), (QStringList{"full CTRL+SHIFT+a スクリーン全体", "active ALT+Print アクティブウィンドウ",
                                          "mouse F12 マウスの下のウィンドウ", "region SHIFT+Print 範囲"}));

    Control("Activate", {QString("mouse")});
    // The second activation is sent only after the first has arrived, so the order checked below
    // is certain.
    ASSERT_TRUE(test_support::WaitUntil([&presses] { return !presses.empty(); }));
    Control("Activate", {QString("full")});
    ASSERT_TRUE(test_support::WaitUntil([&presses] { return presses.size() == 2; }));
    EXPECT_EQ(presses, (std::vector<int32_t>{102, 100}));
}

// Wherever the portal cannot bind the keys, the labels say that the desktop's
// own key bindings run the captures, and nothing claims a key.
TEST_F(GlobalShortcutsPortalTest, WithoutABindingTheDesktopsKeyBindingsAreNamed)
{
    struct Case {
        const char* what;
        QString program;
        QStringList arguments;
    };
    const QString screenshotOnly = VELMORA_FAKE_SCREENSHOT_PORTAL;
    const QString shortcuts = VELMORA_FAKE_GLOBAL_SHORTCUTS_PORTAL;
    // The first case's portal takes the same bus name but lacks the GlobalShortcuts interface; its
    // argument is the folder it needs to start. The other two refuse at the first and at the
    // second step of binding.
    const std::vector<Case> cases{
        {"a portal that offers no global shortcuts", screenshotOnly, {folder.path()}},
        {"a refused session", shortcuts, {"--refuse-session"}},
        {"a refused binding", shortcuts, {"--refuse-bind"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new client for each case, so that no session or refusal carries over from the one
        // before.
        GlobalShortcutsPortal service{{{100, "full", "スクリーン全体"},
                                       {101, "active", "アクティブウィンドウ"},
                                       {102, "mouse", "マウスの下のウィンドウ"},
                                       {103, "region", "範囲"}}};
        StartPortal(c.program, c.arguments);

        const HotkeyTexts texts = RegisterCaptureHotkeys({service, sound, boxes, settingsFile});

        // Without a binding the labels name the command to run instead of a key, and the user gets
        // neither a message box nor a beep.
        EXPECT_FALSE(service.GrabsKeys());
        EXPECT_EQ(texts.fullScreen, "デスクトップのキー設定 (velmora --capture full) でスクリーン全体");
        EXPECT_EQ(texts.mouseWindow, "デスクトップのキー設定 (velmora --capture mouse) でマウスの下のウィンドウ");
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(sound.beeps, 0);
        // Frees the name inside the loop; otherwise the next case's portal could not register it
        // and would end without "ready".
        StopPortal();
    }
}

}  // namespace
}  // namespace velmora
