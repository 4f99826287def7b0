// F12 over a toolkit's button saves the button, as the application tells of
// it on an accessibility bus of the test's own (at-spi2-core's launcher,
// started by the test's session bus); an application that is not on the bus
// has its window saved.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_session.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/wait_until.h"

// After the project's headers: Xlib's macros clash with their names.
#include <X11/keysym.h>

namespace velmora::test_support {

void PrintTo(const ScreenRect& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom << ")";
}

namespace {

namespace fs = std::filesystem;

// The test windows' background, which tells that they have been painted.
constexpr uint32_t kBackground = 0x5A8CBE;
// A point of their background, inside their layouts' margins.
constexpr ScreenPoint kBackgroundOffset{4, 4};

// A test program that shows a button and tells where it is (gtk3_button_window.py, qt_button_window.cpp).
class ButtonWindow {
public:
    ButtonWindow(TestDisplay& display, const QString& program, QStringList arguments, ScreenPoint place,
                 const QStringList& extraEnvironment)
        : display_(display)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& assignment : extraEnvironment) {
            environment.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
        }
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        arguments << QString::number(place.x) << QString::number(place.y)
                  << QString::number(kBackground, 16).rightJustified(6, '0');
        process_.start(program, arguments);
        if (!process_.waitForStarted(10000)) {
            throw std::runtime_error("the button window did not start: " + program.toStdString());
        }
    }
    ~ButtonWindow()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    ButtonWindow(const ButtonWindow&) = delete;
    ButtonWindow& operator=(const ButtonWindow&) = delete;

    // Waits until the window is shown, painted, and stays put, the button inside it.
    bool WaitUntilSettled()
    {
        ScreenRect last;
        return WaitUntil([&] {
            const std::vector<XWindowId> shown = ShownWindowsOf(display_, static_cast<long>(process_.processId()));
            if (shown.size() != 1) {
                return false;
            }
            window_ = shown.front();
            const ScreenRect now = ButtonRect();
            const ScreenRect client = display_.ClientRect(window_);
            const bool settled = now == last && now.left >= client.left && now.right <= client.right &&
                                 now.top >= client.top && now.bottom <= client.bottom && now.Width() > 0;
            last = now;
            return settled;
        }) && display_.WaitUntilShows(window_, kBackgroundOffset, kBackground);
    }
    XWindowId Window() const { return window_; }
    ScreenRect ButtonRect()
    {
        process_.write("\n");
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(10000)) {
                throw std::runtime_error("the button window did not answer");
            }
        }
        std::istringstream answer(process_.readLine().toStdString());
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
        answer >> left >> top >> width >> height;
        return {left, top, left + width, top + height};
    }

private:
    TestDisplay& display_;
    QProcess process_;
    XWindowId window_ = 0;
};

// The accessibility bus's launcher, started on the test's session bus, as a
// desktop session would (its bus and registry end with the session bus).
void StartAccessibilityBus()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
}

fs::path Capture(const VelmoraHome& home, int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "capt_%03d.BMP", number);
    return home.Captures() / name;
}

TEST(ControlUnderThePointer, F12OverAToolkitsButtonSavesTheButtonAndElseTheWindow)
{
    PrivateSessionBus bus({PrivateSessionBus::Service{"org.a11y.Bus", VELMORA_ATSPI_BUS_COMMAND}});
    StartAccessibilityBus();
    TestDisplay display;
    const QStringList qtSession{"QT_QPA_PLATFORM=xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
    ButtonWindow gtk(display, VELMORA_PYTHON, {VELMORA_GTK3_BUTTON_WINDOW}, {700, 450},
                     {"GDK_BACKEND=x11", "GSETTINGS_BACKEND=memory"});
    ButtonWindow qt(display, VELMORA_QT_BUTTON_WINDOW, {}, {1100, 450}, qtSession);
    ButtonWindow qtOffTheBus(display, VELMORA_QT_BUTTON_WINDOW, {}, {1500, 450}, {"QT_QPA_PLATFORM=xcb"});
    VelmoraHome home;
    home.WriteSettings(home.Captures(), "AfterPreview=0\n");
    VelmoraProcess velmora(home, display);
    ASSERT_TRUE(velmora.WaitForMainWindow());

    struct Case {
        const char* what;
        ButtonWindow& window;
        bool buttonSaved;
    };
    const Case cases[] = {
        {"GTK 3", gtk, true},
        {"Qt 6", qt, true},
        {"Qt 6 off the accessibility bus", qtOffTheBus, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.window.WaitUntilSettled());
        const ScreenRect button = c.window.ButtonRect();
        const ScreenRect expected = c.buttonSaved ? button : display.DecoratedRect(c.window.Window());
        const std::vector<QPoint> corners{QPoint(0, 0), QPoint(expected.Width() - 1, 0),
                                          QPoint(0, expected.Height() - 1),
                                          QPoint(expected.Width() - 1, expected.Height() - 1)};
        const auto screenCorners = [&] {
            std::vector<uint32_t> pixels;
            for (const QPoint corner : corners) {
                pixels.push_back(display.ScreenPixel({expected.left + corner.x(), expected.top + corner.y()}));
            }
            return pixels;
        };
        display.MovePointer({button.left + button.Width() / 2, button.top + button.Height() / 2});
        // The toolkit may draw the button anew under the pointer before the
        // capture or after it: the picture is the screen's as it was before or after.
        const std::vector<uint32_t> before = screenCorners();
        display.TapKey(XK_F12);
        const fs::path file = Capture(home, ++number);
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(file); }));
        const std::vector<uint32_t> after = screenCorners();
        const QImage picture(QString::fromStdString(file.string()));
        ASSERT_EQ(picture.size(), QSize(expected.Width(), expected.Height()));
        // The picture is the screen's there, not only of the size.
        for (size_t i = 0; i < corners.size(); ++i) {
            const uint32_t pixel = picture.pixel(corners[i]) & 0xFFFFFF;
            EXPECT_TRUE(pixel == before[i] || pixel == after[i])
                << std::hex << pixel << " at " << std::dec << corners[i].x() << ", " << corners[i].y() << ", the screen "
                << std::hex << before[i] << " before and " << after[i] << " after";
        }
    }
}

}  // namespace
}  // namespace velmora::test_support
