/*
 * Holds a compositor connection, follows its outputs through listeners and puts their pictures
 * together into one image of the layout. Connect binds the globals and learns about the outputs;
 * Layout, OnOutputs and Capture each make a round trip first, so that they work on the present
 * outputs. Capture copies the outputs through screencopy into shared memory, or takes the portal's
 * picture where screencopy is absent. The image it returns points into pixels_ or into a kept
 * buffer, both of which the next capture may overwrite.
 */
#include "platform/wayland/wayland_screen.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>
#include <map>
#include <optional>

#include <wayland-client.h>

#include "platform/platform_error.h"
#include "platform/wayland/output_layout.h"
#include "platform/wayland/output_pixels.h"
#include "platform/wayland/wayland_dispatch.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace velmora {
namespace {

// The highest versions asked for; Global binds the lower of these and the one offered.
constexpr uint32_t kScreencopyVersion = 3;
constexpr uint32_t kXdgOutputVersion = 2;
// Scale events begin with this version; Global passes over an output offered below it.
constexpr uint32_t kOutputVersion = 2;

PlatformError Unanswered()
{
    return PlatformError("Wayland のコンポジタが " + std::to_string(WaylandScreen::kAnswerTime.count()) +
                         " 秒以内に応答しなかったため、画面を読み取れません");
}

PlatformError NotGiven()
{
    return PlatformError("コンポジタが画面を渡しませんでした");
}

struct Output {
    // The registry's number for the global: GlobalRemove finds the output by it, and the kept
    // buffers are keyed by it.
    uint32_t name = 0;
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    ScreenRect logical;
    // Set by either xdg-output event; from then on the wl_output values no longer decide the
    // place.
    bool hasLogical = false;
    // wl_output's mode, transform and scale; its place, for compositors
    // without xdg-output.
    int32_t modeWidth = 0;
    int32_t modeHeight = 0;
    int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
    int32_t scale = 1;
    int32_t x = 0;
    int32_t y = 0;

    // The output's rectangle in the layout's logical coordinates. Without xdg-output it is worked
    // out from the mode: 3840x2160 at scale 2, placed at 1920,0 and turned sideways, gives 1920,0
    // to 3000,1920, as width and height change places before the division.
    ScreenRect Place() const
    {
        if (hasLogical) {
            return logical;
        }
        const bool sideways = TurnsSideways(transform);
        return {x, y, x + (sideways ? modeHeight : modeWidth) / scale,
                y + (sideways ? modeWidth : modeHeight) / scale};
    }
    ScaledPlace Scaled() const
    {
        const ScreenRect place = Place();
        return {place, OutputScale(place, modeWidth, modeHeight, transform)};
    }
};

// One shared-memory buffer the compositor copies an output's picture into.
class ShmBuffer {
public:
    // Makes the memory, maps it here and hands the same descriptor to the compositor. At 1920x1080
    // with a stride of 7680 that is 8294400 bytes, in a pool that holds just this one buffer.
    ShmBuffer(wl_shm* shm, uint32_t format, int32_t width, int32_t height, int32_t stride)
        : format_(format), width_(width), height_(height), stride_(stride),
          size_(static_cast<size_t>(stride) * static_cast<size_t>(height))
    {
        fd_ = memfd_create("velmora-screen", MFD_CLOEXEC);
        // A new memfd is empty; it needs its full length before the mapping can be read or
        // written.
        if (fd_ < 0 || ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
            throw PlatformError(std::string("画面を受け取るメモリを用意できません: ") + std::strerror(errno));
        }
        // Shared, so that what the compositor writes through its own mapping shows up in this one.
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
    // The object owns its descriptor, mapping and Wayland objects alone; a copy would release them
    // twice.
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    // Whether a frame of this kind fits the buffer as it is.
    bool Holds(uint32_t format, int32_t width, int32_t height, int32_t stride) const
    {
        return format == format_ && width == width_ && height == height_ && stride == stride_;
    }
    wl_buffer* Get() const { return buffer_; }
    // Holds a whole picture only once the frame copied into it has reported ready.
    const uint8_t* Data() const { return data_; }

private:
    uint32_t format_;
    int32_t width_;
    int32_t height_;
    int32_t stride_;
    size_t size_;
    int fd_ = -1;
    uint8_t* data_ = nullptr;
    wl_shm_pool* pool_ = nullptr;
    wl_buffer* buffer_ = nullptr;
};

// What the compositor says about one frame while it is captured.
struct Frame {
    // The listeners below only record here; FrameRequest::Advance reads the flags after a dispatch
    // and acts on them, so errors are thrown from there and not through libwayland's C callbacks.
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

// The layout the compositor wants for a shared-memory copy. The buffer has to match it exactly,
// which is why ShmBuffer::Holds compares all four values.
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

// Has nothing to record, yet must exist: libwayland aborts when an event arrives whose listener
// entry is null.
void FrameDamage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {}

// Offers of GPU buffers are passed over, since the copy goes to shared memory.
void FrameDmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}

void FrameBufferDone(void* data, zwlr_screencopy_frame_v1*)
{
    static_cast<Frame*>(data)->buffersDone = true;
}

const zwlr_screencopy_frame_v1_listener kFrameListener = {
    FrameBuffer, FrameFlags, FrameReady, FrameFailed, FrameDamage, FrameDmabuf, FrameBufferDone,
};

// One output's frame, asked for, then copied into the output's buffer: the
// one kept from its last capture where the frame fits it, else a new one.
class FrameRequest {
public:
    // The request goes into the send queue here, with 0 for leaving the pointer out of the
    // picture. The listener keeps the address of frame_, so the object must stay where it was
    // built.
    FrameRequest(zwlr_screencopy_manager_v1* screencopy, const Output& output, std::unique_ptr<ShmBuffer>& buffer)
        : place_(output.Place()),
          transform_(output.transform),
          request_(zwlr_screencopy_manager_v1_capture_output(screencopy, 0, output.output)),
          buffer_(buffer)
    {
        zwlr_screencopy_frame_v1_add_listener(request_, &kFrameListener, &frame_);
    }
    ~FrameRequest() { zwlr_screencopy_frame_v1_destroy(request_); }
    // A copy would destroy the frame twice and leave the listener pointing at the first object's
    // frame_.
    FrameRequest(const FrameRequest&) = delete;
    FrameRequest& operator=(const FrameRequest&) = delete;

    // Asks for the copy once the compositor has told every kind of buffer it
    // can copy into (before version 3, the one it tells). true once the
    // picture is in the buffer. Throws PlatformError when the compositor
    // gives none or one Velmora cannot read.
    bool Advance(wl_shm* shm, uint32_t screencopyVersion)
    {
        // Looked at on every call, as the compositor may give up before the copy is asked for or
        // after it.
        if (frame_.failed) {
            throw NotGiven();
        }
        const bool buffersKnown = screencopyVersion >= 3 ? frame_.buffersDone : frame_.hasShmBuffer;
        if (!copyAsked_ && buffersKnown) {
            // Each row needs room for its pixels at four bytes each, and whole pixels up to the
            // next row: a width of 1920 needs a stride of at least 7680, and 7682 is refused.
            if (!frame_.hasShmBuffer || frame_.stride < frame_.width * sizeof(uint32_t) ||
                frame_.stride % sizeof(uint32_t) != 0) {
                throw NotGiven();
            }
            if (const std::optional<std::string> unreadable = UnreadableFormat(frame_.format)) {
                throw PlatformError(*unreadable);
            }
            const auto width = static_cast<int32_t>(frame_.width);
            const auto height = static_cast<int32_t>(frame_.height);
            const auto stride = static_cast<int32_t>(frame_.stride);
            if (buffer_ == nullptr || !buffer_->Holds(frame_.format, width, height, stride)) {
                // The old buffer goes first, so that the two are never held at once.
                buffer_.reset();
                buffer_ = std::make_unique<ShmBuffer>(shm, frame_.format, width, height, stride);
            }
            // Only queued: it leaves with the flush in the next WaylandDispatch::Next.
            zwlr_screencopy_frame_v1_copy(request_, buffer_->Get());
            // Advance is called again after every dispatch, but the protocol allows one copy per
            // frame.
            copyAsked_ = true;
        }
        return frame_.ready;
    }

    const ScreenRect& Place() const { return place_; }
    // To be called only after Advance has returned true, as there may be no buffer before. The
    // pixels are not copied: the result points into the buffer.
    OutputPicture Picture() const
    {
        return {buffer_->Data(),
                frame_.format,
                static_cast<int32_t>(frame_.width),
                static_cast<int32_t>(frame_.height),
                static_cast<int32_t>(frame_.stride),
                (frame_.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0,
                transform_};
    }

private:
    // As the output was when asked: it may go meanwhile.
    ScreenRect place_;
    int32_t transform_;
    Frame frame_;
    zwlr_screencopy_frame_v1* request_;
    // A slot in the connection's map, so that the buffer outlives the request and is there for the
    // next capture.
    std::unique_ptr<ShmBuffer>& buffer_;
    bool copyAsked_ = false;
};

// The position serves only where xdg-output tells none; the transform is needed in both cases, to
// turn the picture.
void OutputGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t transform)
{
    auto* output = static_cast<Output*>(data);
    output->x = x;
    output->y = y;
    output->transform = transform;
}

void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    // A compositor may list modes that are not in use; those must not replace the current size.
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        auto* output = static_cast<Output*>(data);
        output->modeWidth = width;
        output->modeHeight = height;
    }
}

// Values are taken over as they arrive instead of together at this event; readers look at them
// after a round trip.
void OutputDone(void*, wl_output*) {}

void OutputIntegerScale(void* data, wl_output*, int32_t scale)
{
    // At least 1, because Output::Place divides by it.
    static_cast<Output*>(data)->scale = std::max(scale, 1);
}

// Bound at version 2: the name and description of version 4 never come.
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone, OutputIntegerScale, nullptr,
                                            nullptr};

// Keeps the size known so far, so that position and size may come in either order: 0,0 to
// 1920,1080 moved to x 1920 becomes 1920,0 to 3840,1080.
void XdgOutputPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y)
{
    auto* output = static_cast<Output*>(data);
    const ScreenRect old = output->logical;
    output->logical = {x, y, x + old.Width(), y + old.Height()};
    output->hasLogical = true;
}

// Moves only the right and bottom edges, leaving the corner to XdgOutputPosition.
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

// One fixed moment for a whole operation: its round trips and waits share the time instead of each
// starting anew.
std::chrono::steady_clock::time_point Deadline()
{
    return std::chrono::steady_clock::now() + WaylandScreen::kAnswerTime;
}

}  // namespace

// Owns the display and what was bound on it. A global that was not offered stays null, and callers
// test for that. The registry listener holds this object's address, so it lives behind a pointer
// and does not move.
struct WaylandScreen::Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_shm* shm = nullptr;
    zwlr_screencopy_manager_v1* screencopy = nullptr;
    // The version bound, not the one offered; it decides which event tells Advance that the buffer
    // kinds are complete.
    uint32_t screencopyVersion = 0;
    zxdg_output_manager_v1* xdgOutputs = nullptr;
    // Set when the compositor offers the decoration protocol; the offer alone counts, so nothing
    // is bound for it.
    bool drawsFrames = false;
    // A list: the listeners hold each output's address.
    std::list<Output> outputs;
    // Each output's buffer (by its global's name), kept from one capture to
    // the next, so that no capture pays for fresh pages of shared memory.
    std::map<uint32_t, std::unique_ptr<ShmBuffer>> buffers;

    ~Connection()
    {
        // Everything made on the display goes before the display itself, since destroying a
        // Wayland object still uses the connection. The null checks let a connection that was only
        // partly set up be torn down too.
        buffers.clear();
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

    // Called when an output appears and again when the xdg-output manager does, as the globals may
    // come in either order. The second test keeps an output from getting two xdg outputs.
    void WatchOutput(Output& output)
    {
        if (xdgOutputs != nullptr && output.xdgOutput == nullptr) {
            output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs, output.output);
            zxdg_output_v1_add_listener(output.xdgOutput, &kXdgOutputListener, &output);
        }
    }

    // Takes in what the compositor has said since the last look: outputs that
    // came or went, and what each says about itself.
    void Update(WaylandDispatch& dispatch)
    {
        // The listeners run inside this call, so outputs may gain or lose entries here; no
        // reference to an entry should be carried across it.
        if (!dispatch.Roundtrip()) {
            throw Unanswered();
        }
    }

    // The buffers of outputs that have gone; none is in use between captures.
    void ForgetGoneOutputs()
    {
        // Drops each buffer whose key matches no present output's name.
        std::erase_if(buffers, [this](const auto& kept) {
            return std::none_of(outputs.begin(), outputs.end(),
                                [&](const Output& output) { return output.name == kept.first; });
        });
    }

    // Brings the outputs up to date first, so callers may read them right afterwards and find the
    // state the picture was computed from.
    LayoutPicture Picture(WaylandDispatch& dispatch)
    {
        Update(dispatch);
        std::vector<ScaledPlace> places;
        for (const Output& output : outputs) {
            places.push_back(output.Scaled());
        }
        return LayoutPictureOf(places);
    }

    // Runs for each global at the start and for those that appear later, such as a monitor plugged
    // in during the session.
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
            // Outputs announced before this manager could not be watched yet.
            for (Output& output : self->outputs) {
                self->WatchOutput(output);
            }
        } else if (offered == "zxdg_decoration_manager_v1") {
            self->drawsFrames = true;
        } else if (offered == wl_output_interface.name && version >= kOutputVersion) {
            // The entry is put in the list before the listener is added, so that the address
            // handed over is the lasting one.
            Output& output = self->outputs.emplace_back();
            output.name = name;
            output.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, kOutputVersion));
            wl_output_add_listener(output.output, &kOutputListener, &output);
            self->WatchOutput(output);
        }
    }

    // May run in the middle of a capture, from Next. The requests hold their own copy of place and
    // transform, and the output's buffer stays until the next ForgetGoneOutputs. A name that
    // belongs to no output removes nothing.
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
    // With no name given, libwayland takes the display from the environment.
    connection->display = wl_display_connect(nullptr);
    if (connection->display == nullptr) {
        throw PlatformError(std::string("Wayland のコンポジタに接続できません: ") + std::strerror(errno));
    }
    connection->registry = wl_display_get_registry(connection->display);
    static const wl_registry_listener listener = {Connection::Global, Connection::GlobalRemove};
    wl_registry_add_listener(connection->registry, &listener, connection.get());
    // The globals, then what each output says about itself.
    WaylandDispatch dispatch(connection->display, Deadline());
    // The binds are only queued while the first round trip handles the globals, so it takes the
    // second to bring their answers.
    connection->Update(dispatch);
    connection->Update(dispatch);
    return std::unique_ptr<WaylandScreen>(new WaylandScreen(std::move(connection)));
}

WaylandScreen::WaylandScreen(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

WaylandScreen::~WaylandScreen() = default;

bool WaylandScreen::CompositorDrawsFrames() const
{
    return connection_->drawsFrames;
}

// Gives the reason a capture cannot work, or an empty string when none is known. Shared memory
// counts only with screencopy, as the portal's picture is composed in ordinary memory.
std::string WaylandScreen::CaptureProblem()
{
    if (connection_->screencopy == nullptr) {
        if (portal_.Offered()) {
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

// The picture's size with its corner at 0,0, the same coordinates that Capture reports and
// OnOutputs returns.
ScreenRect WaylandScreen::Layout()
{
    WaylandDispatch dispatch(connection_->display, Deadline());
    const LayoutPicture picture = connection_->Picture(dispatch);
    return {0, 0, picture.width, picture.height};
}

std::optional<ScreenRect> WaylandScreen::OnOutputs(const ScreenRect& rect)
{
    WaylandDispatch dispatch(connection_->display, Deadline());
    const LayoutPicture picture = connection_->Picture(dispatch);
    std::vector<ScreenRect> places;
    // Read after Picture's round trip, with no dispatch between, so the places and the picture
    // describe the same outputs.
    for (const Output& output : connection_->outputs) {
        places.push_back(output.Place());
    }
    const std::optional<ScreenRect> part = PartOnOutputs(rect, places);
    // The rectangle touches no output, so there is nothing of it to show.
    if (!part) {
        return std::nullopt;
    }
    return InPicture(picture, *part);
}

// Sets layout to the picture's rectangle and returns its pixels without giving up their memory:
// they hold until the next capture or the end of this object. Throws PlatformError when there is
// no way to capture, an output fails or the deadline passes.
ScreenImage WaylandScreen::Capture(ScreenRect& layout)
{
    if (const std::string problem = CaptureProblem(); !problem.empty()) {
        throw PlatformError(problem);
    }
    WaylandDispatch dispatch(connection_->display, Deadline());
    const LayoutPicture picture = connection_->Picture(dispatch);
    layout = {0, 0, picture.width, picture.height};
    // Built when called, not here: pixels_ must have its final size first, or the pointer would be
    // stale. A row of 1920 pixels takes 7680 bytes.
    const auto composed = [&] {
        return ScreenImage{reinterpret_cast<const uint8_t*>(pixels_.data()), picture.width, picture.height,
                           picture.width * static_cast<int32_t>(sizeof(uint32_t))};
    };
    if (connection_->screencopy == nullptr) {
        // The portal's picture is the whole layout, perhaps at another scale.
        pixels_.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
        const QImage portalPicture = portal_.Take();
        // Treated as a single output that fills the layout. The pixels end up in pixels_, so
        // portalPicture may go when this block ends.
        PlaceOutputPicture({portalPicture.constBits(), WL_SHM_FORMAT_XRGB8888, portalPicture.width(),
                            portalPicture.height(), static_cast<int32_t>(portalPicture.bytesPerLine())},
                           picture.layout, picture, false, pixels_);
        return composed();
    }
    // After the round trip, which may have removed outputs, and before any request refers to a
    // slot in the map.
    connection_->ForgetGoneOutputs();
    // A list, because a request can be neither copied nor moved once its listener is set.
    std::list<FrameRequest> requests;
    for (const Output& output : connection_->outputs) {
        const ScreenRect place = output.Place();
        // An output that has told no size yet has an empty place and is left out. For the others
        // the map makes an empty slot at first use, and its address stays valid while more are
        // added.
        if (place.Width() > 0 && place.Height() > 0) {
            requests.emplace_back(connection_->screencopy, output, connection_->buffers[output.name]);
        }
    }
    const auto allCopied = [&] {
        bool copied = true;
        for (FrameRequest& request : requests) {
            // Advance stands before the && on purpose: the other way round, one unfinished output
            // would keep those after it from asking for their copies, and the outputs would be
            // copied one after another.
            copied = request.Advance(connection_->shm, connection_->screencopyVersion) && copied;
        }
        return copied;
    };
    // Nothing has arrived on the first pass, so it normally fails; each Next then brings events
    // for another look. With no requests the loop ends at once and the picture stays all zero.
    while (!allCopied()) {
        if (!dispatch.Next()) {
            throw Unanswered();
        }
    }
    if (requests.size() == 1) {
        if (const OutputPicture only = requests.front().Picture(); IsLayoutPicture(only, requests.front().Place(), picture)) {
            // Nothing to put together: the buffer is the picture, and no copy of it is kept.
            std::vector<uint32_t>().swap(pixels_);
            // Points into the buffer kept in the connection's map, which remains after the
            // requests are destroyed on return.
            return {only.pixels, only.width, only.height, only.bytesPerLine};
        }
    }
    // Zeroed each time, since outputs need not fill the picture: with 1920x1080 beside 1280x1024
    // at scale 1, the 56 rows below the second belong to no output.
    pixels_.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
    for (const FrameRequest& request : requests) {
        std::vector<ScreenRect> others;
        for (const FrameRequest& other : requests) {
            // Compared by address, not by place, so that two outputs showing the same area still
            // count as overlapping.
            if (&other != &request) {
                others.push_back(other.Place());
            }
        }
        const bool overlapsAnother = PartOnOutputs(request.Place(), others).has_value();
        PlaceOutputPicture(request.Picture(), request.Place(), picture, overlapsAnother, pixels_);
    }
    return composed();
}

}  // namespace velmora
