#include "platform/wayland/wayland_screen.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>
#include <optional>

#include <wayland-client.h>

#include "platform/platform_error.h"
#include "platform/wayland/output_layout.h"
#include "platform/wayland/output_pixels.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace velmora {
namespace {

constexpr uint32_t kScreencopyVersion = 3;
constexpr uint32_t kXdgOutputVersion = 2;
constexpr uint32_t kOutputVersion = 2;

PlatformError LostConnection()
{
    return PlatformError("Wayland のコンポジタとの接続が切れました");
}

struct Output {
    uint32_t name = 0;
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    ScreenRect logical;
    // wl_output's mode and place, for compositors without xdg-output.
    int32_t modeWidth = 0;
    int32_t modeHeight = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool hasLogical = false;

    ScreenRect Place() const
    {
        if (hasLogical) {
            return logical;
        }
        return {x, y, x + modeWidth, y + modeHeight};
    }
};

// One shared-memory buffer the compositor copies an output's picture into.
class ShmBuffer {
public:
    ShmBuffer(wl_shm* shm, uint32_t format, int32_t width, int32_t height, int32_t stride)
        : size_(static_cast<size_t>(stride) * static_cast<size_t>(height))
    {
        fd_ = memfd_create("velmora-screen", MFD_CLOEXEC);
        if (fd_ < 0 || ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
            throw PlatformError(std::string("画面を受け取るメモリを用意できません: ") + std::strerror(errno));
        }
        void* data = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
        if (data == MAP_FAILED) {
            throw PlatformError(std::string("画面を受け取るメモリを用意できません: ") + std::strerror(errno));
        }
        data_ = static_cast<uint8_t*>(data);
        pool_ = wl_shm_create_pool(shm, fd_, static_cast<int32_t>(size_));
        buffer_ = wl_shm_pool_create_buffer(pool_, 0, width, height, stride, format);
    }
    ~ShmBuffer()
    {
        if (buffer_ != nullptr) {
            wl_buffer_destroy(buffer_);
        }
        if (pool_ != nullptr) {
            wl_shm_pool_destroy(pool_);
        }
        if (data_ != nullptr) {
            munmap(data_, size_);
        }
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* Get() const { return buffer_; }
    const uint8_t* Data() const { return data_; }

private:
    size_t size_;
    int fd_ = -1;
    uint8_t* data_ = nullptr;
    wl_shm_pool* pool_ = nullptr;
    wl_buffer* buffer_ = nullptr;
};

// What the compositor says about one frame while it is captured.
struct Frame {
    bool hasShmBuffer = false;
    bool buffersDone = false;
    bool ready = false;
    bool failed = false;
    uint32_t format = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0;
    uint32_t flags = 0;
};

void FrameBuffer(void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width, uint32_t height,
                 uint32_t stride)
{
    auto* frame = static_cast<Frame*>(data);
    frame->hasShmBuffer = true;
    frame->format = format;
    frame->width = width;
    frame->height = height;
    frame->stride = stride;
}

void FrameFlags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags)
{
    static_cast<Frame*>(data)->flags = flags;
}

void FrameReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t)
{
    static_cast<Frame*>(data)->ready = true;
}

void FrameFailed(void* data, zwlr_screencopy_frame_v1*)
{
    static_cast<Frame*>(data)->failed = true;
}

void FrameDamage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {}

void FrameDmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}

void FrameBufferDone(void* data, zwlr_screencopy_frame_v1*)
{
    static_cast<Frame*>(data)->buffersDone = true;
}

const zwlr_screencopy_frame_v1_listener kFrameListener = {
    FrameBuffer, FrameFlags, FrameReady, FrameFailed, FrameDamage, FrameDmabuf, FrameBufferDone,
};

void OutputGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t)
{
    auto* output = static_cast<Output*>(data);
    output->x = x;
    output->y = y;
}

void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        auto* output = static_cast<Output*>(data);
        output->modeWidth = width;
        output->modeHeight = height;
    }
}

void OutputDone(void*, wl_output*) {}

void OutputScale(void*, wl_output*, int32_t) {}

// Bound at version 2: the name and description of version 4 never come.
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone, OutputScale, nullptr, nullptr};

void XdgOutputPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y)
{
    auto* output = static_cast<Output*>(data);
    const ScreenRect old = output->logical;
    output->logical = {x, y, x + old.Width(), y + old.Height()};
    output->hasLogical = true;
}

void XdgOutputSize(void* data, zxdg_output_v1*, int32_t width, int32_t height)
{
    auto* output = static_cast<Output*>(data);
    output->logical.right = output->logical.left + width;
    output->logical.bottom = output->logical.top + height;
    output->hasLogical = true;
}

void XdgOutputDone(void*, zxdg_output_v1*) {}

void XdgOutputName(void*, zxdg_output_v1*, const char*) {}

void XdgOutputDescription(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener kXdgOutputListener = {XdgOutputPosition, XdgOutputSize, XdgOutputDone, XdgOutputName,
                                                    XdgOutputDescription};

}  // namespace

struct WaylandScreen::Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_shm* shm = nullptr;
    zwlr_screencopy_manager_v1* screencopy = nullptr;
    uint32_t screencopyVersion = 0;
    zxdg_output_manager_v1* xdgOutputs = nullptr;
    // A list: the listeners hold each output's address.
    std::list<Output> outputs;

    ~Connection()
    {
        for (Output& output : outputs) {
            Release(output);
        }
        if (xdgOutputs != nullptr) {
            zxdg_output_manager_v1_destroy(xdgOutputs);
        }
        if (screencopy != nullptr) {
            zwlr_screencopy_manager_v1_destroy(screencopy);
        }
        if (shm != nullptr) {
            wl_shm_destroy(shm);
        }
        if (registry != nullptr) {
            wl_registry_destroy(registry);
        }
        if (display != nullptr) {
            wl_display_disconnect(display);
        }
    }

    static void Release(Output& output)
    {
        if (output.xdgOutput != nullptr) {
            zxdg_output_v1_destroy(output.xdgOutput);
        }
        wl_output_release(output.output);
    }

    void WatchOutput(Output& output)
    {
        if (xdgOutputs != nullptr && output.xdgOutput == nullptr) {
            output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs, output.output);
            zxdg_output_v1_add_listener(output.xdgOutput, &kXdgOutputListener, &output);
        }
    }

    void Roundtrip()
    {
        if (wl_display_roundtrip(display) < 0) {
            throw LostConnection();
        }
    }

    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
    {
        auto* self = static_cast<Connection*>(data);
        const std::string offered(interface);
        if (offered == wl_shm_interface.name) {
            self->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (offered == zwlr_screencopy_manager_v1_interface.name) {
            self->screencopyVersion = std::min(version, kScreencopyVersion);
            self->screencopy = static_cast<zwlr_screencopy_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, self->screencopyVersion));
        } else if (offered == zxdg_output_manager_v1_interface.name) {
            self->xdgOutputs = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
                registry, name, &zxdg_output_manager_v1_interface, std::min(version, kXdgOutputVersion)));
            for (Output& output : self->outputs) {
                self->WatchOutput(output);
            }
        } else if (offered == wl_output_interface.name && version >= kOutputVersion) {
            Output& output = self->outputs.emplace_back();
            output.name = name;
            output.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, kOutputVersion));
            wl_output_add_listener(output.output, &kOutputListener, &output);
            self->WatchOutput(output);
        }
    }

    static void GlobalRemove(void* data, wl_registry*, uint32_t name)
    {
        auto* self = static_cast<Connection*>(data);
        self->outputs.remove_if([name](Output& output) {
            if (output.name != name) {
                return false;
            }
            Release(output);
            return true;
        });
    }
};

std::unique_ptr<WaylandScreen> WaylandScreen::Connect()
{
    auto connection = std::make_unique<Connection>();
    connection->display = wl_display_connect(nullptr);
    if (connection->display == nullptr) {
        throw PlatformError(std::string("Wayland のコンポジタに接続できません: ") + std::strerror(errno));
    }
    connection->registry = wl_display_get_registry(connection->display);
    static const wl_registry_listener listener = {Connection::Global, Connection::GlobalRemove};
    wl_registry_add_listener(connection->registry, &listener, connection.get());
    // The globals, then what each output says about itself.
    connection->Roundtrip();
    connection->Roundtrip();
    return std::unique_ptr<WaylandScreen>(new WaylandScreen(std::move(connection)));
}

WaylandScreen::WaylandScreen(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

WaylandScreen::~WaylandScreen() = default;

std::string WaylandScreen::CaptureProblem()
{
    if (connection_->screencopy == nullptr) {
        if (!portalOffered_) {
            portalOffered_ = ScreenshotPortal::Offered();
        }
        if (*portalOffered_) {
            return {};
        }
        return "このデスクトップは画面を読み取る方法 (wlr-screencopy、スクリーンショットのポータル) を "
               "Velmora に提供していないため、キャプチャできません";
    }
    if (connection_->shm == nullptr) {
        return "このデスクトップは画面を受け取る共有メモリ (wl_shm) を提供していないため、キャプチャできません";
    }
    return {};
}

ScreenRect WaylandScreen::Layout()
{
    // Outputs that came or went since the last look.
    connection_->Roundtrip();
    std::vector<ScreenRect> places;
    for (const Output& output : connection_->outputs) {
        places.push_back(output.Place());
    }
    return LayoutOf(places);
}

const std::vector<uint32_t>& WaylandScreen::Capture(ScreenRect& layout)
{
    if (const std::string problem = CaptureProblem(); !problem.empty()) {
        throw PlatformError(problem);
    }
    layout = Layout();
    pixels_.assign(static_cast<size_t>(layout.Width()) * static_cast<size_t>(layout.Height()), 0);
    if (connection_->screencopy == nullptr) {
        // The portal's picture is the whole layout, perhaps at another scale.
        const QImage picture = portal_.Take();
        PlaceOutputPicture({picture.constBits(), WL_SHM_FORMAT_XRGB8888, picture.width(), picture.height(),
                            static_cast<int32_t>(picture.bytesPerLine()), false},
                           layout, layout, pixels_);
        return pixels_;
    }
    for (const Output& output : connection_->outputs) {
        const ScreenRect place = output.Place();
        if (place.Width() <= 0 || place.Height() <= 0) {
            continue;
        }
        Frame frame;
        zwlr_screencopy_frame_v1* request =
            zwlr_screencopy_manager_v1_capture_output(connection_->screencopy, 0, output.output);
        zwlr_screencopy_frame_v1_add_listener(request, &kFrameListener, &frame);
        struct FrameRelease {
            zwlr_screencopy_frame_v1* request;
            ~FrameRelease() { zwlr_screencopy_frame_v1_destroy(request); }
        } release{request};
        // Before version 3 every buffer event has come once the compositor has answered.
        if (connection_->screencopyVersion >= 3) {
            while (!frame.buffersDone && !frame.failed) {
                if (wl_display_dispatch(connection_->display) < 0) {
                    throw LostConnection();
                }
            }
        } else {
            connection_->Roundtrip();
        }
        if (frame.failed || !frame.hasShmBuffer) {
            throw PlatformError("コンポジタが画面を渡しませんでした");
        }
        if (const std::optional<std::string> unreadable = UnreadableFormat(frame.format)) {
            throw PlatformError(*unreadable);
        }
        if (frame.stride < frame.width * sizeof(uint32_t)) {
            throw PlatformError("コンポジタが画面を渡しませんでした");
        }
        const auto width = static_cast<int32_t>(frame.width);
        const auto height = static_cast<int32_t>(frame.height);
        const ShmBuffer buffer(connection_->shm, frame.format, width, height, static_cast<int32_t>(frame.stride));
        zwlr_screencopy_frame_v1_copy(request, buffer.Get());
        while (!frame.ready && !frame.failed) {
            if (wl_display_dispatch(connection_->display) < 0) {
                throw LostConnection();
            }
        }
        if (frame.failed) {
            throw PlatformError("コンポジタが画面を渡しませんでした");
        }
        PlaceOutputPicture({buffer.Data(), frame.format, width, height, static_cast<int32_t>(frame.stride),
                            (frame.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0},
                           place, layout, pixels_);
    }
    return pixels_;
}

}  // namespace velmora
