// Screens whose pixels index a colormap: an 8-bit PseudoColor Xvfb of the
// test's own, and made-up images of the layouts such screens use.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/x11/x11_headers.h"
#include "platform/x11/x11_pixel_rows.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_screen_capture.h"
#include "tests/fakes/fake_control_locator.h"
#include "tests/x11/x11_test_windows.h"

extern char** environ;

namespace velmora {
namespace {

// An Xvfb with one small 8-bit PseudoColor screen, for the test's life.
class IndexedXvfb {
public:
    IndexedXvfb()
    {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            return;
        }
        const std::string writeEnd = std::to_string(pipe[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const char* const arguments[] = {"Xvfb", "-displayfd", writeEnd.c_str(), "-screen", "0", "320x200x8",
                                         "-nolisten", "tcp", "+extension", "MIT-SHM", nullptr};
        const bool spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(arguments),
                                          environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        if (!spawned) {
            pid_ = -1;
        } else {
            display_ = ReadDisplayNumber(pipe[0]);
        }
        ::close(pipe[0]);
    }
    ~IndexedXvfb()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    IndexedXvfb(const IndexedXvfb&) = delete;
    IndexedXvfb& operator=(const IndexedXvfb&) = delete;

    // Empty when the server did not come up.
    const std::string& Display() const { return display_; }

private:
    // Xvfb writes the number once it listens.
    static std::string ReadDisplayNumber(int from)
    {
        std::string number;
        pollfd ready{from, POLLIN, 0};
        char c = 0;
        while (::poll(&ready, 1, 20000) == 1 && ::read(from, &c, 1) == 1 && c != '\n') {
            number += c;
        }
        return number.empty() ? std::string() : ":" + number;
    }

    pid_t pid_ = -1;
    std::string display_;
};

// A client of its own on the screen that maps plain windows, no window manager needed.
class IndexedClient {
public:
    explicit IndexedClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
    ~IndexedClient()
    {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    IndexedClient(const IndexedClient&) = delete;
    IndexedClient& operator=(const IndexedClient&) = delete;

    ::Display* Get() const { return display_; }

    // The pixel value of the colour (0xRRGGBB) in the default colormap.
    unsigned long Allocate(uint32_t rgb) const
    {
        XColor colour{};
        colour.red = static_cast<unsigned short>((rgb >> 16 & 0xFF) * 0x101);
        colour.green = static_cast<unsigned short>((rgb >> 8 & 0xFF) * 0x101);
        colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 0x101);
        EXPECT_TRUE(XAllocColor(display_, DefaultColormap(display_, 0), &colour));
        return colour.pixel;
    }

    // A window at the place in its parent, filled with the pixel value, shown at once.
    Window Map(Window parent, int x, int y, unsigned width, unsigned height, unsigned long pixel) const
    {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = pixel;
        const Window window = XCreateWindow(display_, parent, x, y, width, height, 0, CopyFromParent, InputOutput,
                                            CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapWindow(display_, window);
        XSync(display_, False);
        return window;
    }

private:
    ::Display* display_;
};

constexpr uint32_t kRed = 0xC81E3C;
constexpr uint32_t kBlue = 0x1E50C8;
constexpr uint32_t kGreen = 0x3CC878;

class IndexedScreenTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (server_.Display().empty()) {
            GTEST_SKIP() << "Xvfb did not start";
        }
        client_ = std::make_unique<IndexedClient>(server_.Display());
        ASSERT_NE(client_->Get(), nullptr);
        ASSERT_EQ(DefaultDepth(client_->Get(), 0), 8);
        connection_ = X11Connection::Open(server_.Display());
        screen_ = std::make_unique<X11ScreenCapture>(*connection_, GetParam(), controls_);
    }

    ScreenImage Grab(const ScreenRect& area) const { return screen_->ReadArea(area); }

    IndexedXvfb server_;
    std::unique_ptr<IndexedClient> client_;
    std::unique_ptr<X11Connection> connection_;
    fakes::FakeControlLocator controls_;
    std::unique_ptr<X11ScreenCapture> screen_;
};

// (Xlib takes the name Bool for a macro.)
INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPlain, IndexedScreenTest, ::testing::Values(false, true));

TEST_P(IndexedScreenTest, PixelsAreReadThroughTheColormap)
{
    ::Display* display = client_->Get();
    const Window root = DefaultRootWindow(display);
    const Window red = client_->Map(root, 20, 30, 100, 60, client_->Allocate(kRed));
    client_->Map(red, 10, 10, 30, 20, client_->Allocate(kBlue));

    const ScreenImage screen = Grab({0, 0, 320, 200});
    ASSERT_EQ(screen.width, 320);
    ASSERT_EQ(screen.height, 200);
    EXPECT_EQ(RgbAt(screen, 20 + 99, 30 + 59), kRed);
    EXPECT_EQ(RgbAt(screen, 20 + 10, 30 + 10), kBlue);
    EXPECT_EQ(RgbAt(screen, 20 + 39, 30 + 29), kBlue);
    EXPECT_EQ(RgbAt(screen, 20 + 40, 30 + 30), kRed);

    // Partly off the screen: black there, the colours where it is on.
    const ScreenImage corner = Grab({-10, -10, 30, 40});
    EXPECT_EQ(RgbAt(corner, 5, 5), 0u);
    EXPECT_EQ(RgbAt(corner, 10 + 25, 10 + 35), kRed);
}

TEST_P(IndexedScreenTest, ColoursAreThoseOfTheInstalledColormap)
{
    // A colormap of its own, installed as a window manager would for the
    // window that has the focus, shows the same pixel value in another colour.
    ::Display* display = client_->Get();
    const Window root = DefaultRootWindow(display);
    const unsigned long pixel = client_->Allocate(kRed);
    client_->Map(root, 0, 0, 50, 50, pixel);
    const Colormap own = XCreateColormap(display, root, DefaultVisual(display, 0), AllocAll);
    XColor green{};
    green.pixel = pixel;
    green.red = (kGreen >> 16) * 0x101;
    green.green = (kGreen >> 8 & 0xFF) * 0x101;
    green.blue = (kGreen & 0xFF) * 0x101;
    green.flags = DoRed | DoGreen | DoBlue;
    XStoreColor(display, own, &green);
    XInstallColormap(display, own);
    XSync(display, False);

    EXPECT_EQ(RgbAt(Grab({0, 0, 50, 50}), 25, 25), kGreen);
    XFreeColormap(display, own);
}

// An image of one row in a layout no test server offers.
XImage RowImage(std::vector<uint8_t>& bytes, int bitsPerPixel, int byteOrder, int bitOrder)
{
    XImage image{};
    image.width = 8;
    image.height = 1;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(bytes.data());
    image.byte_order = byteOrder;
    image.bitmap_bit_order = bitOrder;
    image.bits_per_pixel = bitsPerPixel;
    image.bytes_per_line = static_cast<int>(bytes.size());
    return image;
}

TEST(IndexedPixelRows, EveryLayoutGivesTheColoursOfItsValuesFromTheLeft)
{
    // The values 1, 2, 3, ... from the left, whatever their packing; the table
    // gives value v the colour 0x010101 * v, and nothing past its end.
    std::vector<uint32_t> colours(16);
    for (uint32_t value = 0; value < colours.size(); ++value) {
        colours[value] = 0x010101 * value;
    }
    struct Case {
        const char* what;
        int bitsPerPixel;
        int byteOrder;
        int bitOrder;
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"1 bit, leftmost bit low", 1, LSBFirst, LSBFirst, {0b10100101}, {1, 0, 1, 0, 0, 1, 0, 1}},
        {"1 bit, leftmost bit high", 1, MSBFirst, MSBFirst, {0b10100100}, {1, 0, 1, 0, 0, 1, 0, 0}},
        {"4 bits, left pixel low", 4, LSBFirst, LSBFirst, {0x21, 0x43, 0x65, 0x87}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"4 bits, left pixel high", 4, MSBFirst, MSBFirst, {0x12, 0x34, 0x56, 0x78}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"8 bits, one past the table", 8, LSBFirst, LSBFirst, {1, 2, 3, 4, 5, 6, 7, 16}, {1, 2, 3, 4, 5, 6, 7, 0}},
        {"16 bits, most significant first", 16, MSBFirst, MSBFirst,
         {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 1, 8}, {1, 2, 3, 4, 5, 6, 7, 0}},
    };
    for (Case c : cases) {
        const XImage image = RowImage(c.bytes, c.bitsPerPixel, c.byteOrder, c.bitOrder);
        std::vector<uint32_t> words(8);
        CopyRowAsWords(image, 0, 0, 8, colours, words.data());
        std::vector<uint32_t> expected;
        for (uint32_t value : c.expected) {
            expected.push_back(0x010101 * value);
        }
        EXPECT_EQ(words, expected) << c.what;
        // From a column inside the row on.
        CopyRowAsWords(image, 0, 3, 5, colours, words.data());
        EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.begin() + 5),
                  std::vector<uint32_t>(expected.begin() + 3, expected.end()))
            << c.what;
    }
}

TEST(IndexedPixelRows, WithoutATableTheValuesAreKept)
{
    // An 8-bit visual with channel masks (3, 3 and 2 bits) keeps its values for the masks.
    std::vector<uint8_t> bytes{0x07, 0x38, 0xC0, 0xFF, 0, 0, 0, 0};
    const XImage image = RowImage(bytes, 8, LSBFirst, LSBFirst);
    std::vector<uint32_t> words(4);
    CopyRowAsWords(image, 0, 0, 4, {}, words.data());
    EXPECT_EQ(words, (std::vector<uint32_t>{0x07, 0x38, 0xC0, 0xFF}));
}

}  // namespace
}  // namespace velmora
