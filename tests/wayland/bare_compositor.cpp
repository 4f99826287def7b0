// A Wayland compositor that offers its clients shared memory and, when asked
// (--output WIDTHxHEIGHT), one output at 0, 0: nothing to read the screen
// with, or (--stalled-screencopy) wlr-screencopy whose frames never come, as
// from a compositor that has stopped answering, or (--screencopy) frames in
// XRGB words whose rows are 4 words longer than the output, the pixel at
// (x, y) of the n-th frame (from 1) n << 16 | y << 8 | x. Prints its socket's
// name, then serves until it is ended. Needs XDG_RUNTIME_DIR.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <wayland-server.h>

#include "wlr-screencopy-unstable-v1-server-protocol.h"

namespace {

// These are set up by main before the display runs and read by the request handlers. A width of 0
// means that no output is offered.
wl_display* display = nullptr;
int outputWidth = 0;
int outputHeight = 0;
// Whether screencopy gives frames, and how many it has given.
bool givesFrames = false;
// Raised before the pixels are written, so the first frame carries 1; a refused buffer does not
// count.
uint32_t framesCopied = 0;
// In bytes, not pixels: an output 640 wide has a stride of 640 * 4 + 16 = 2576. A client that
// takes the stride for width * 4 reads every row after the first from the wrong place.
constexpr int kRowPadding = 4 * 4;

// The event loop calls this as an ordinary function, not inside a signal handler, so it may use
// the Wayland library. It makes wl_display_run return, and main then cleans up.
int Stop(int, void*)
{
    wl_display_terminate(display);
    return 0;
}

void DestroyResource(wl_client*, wl_resource* resource)
{
    wl_resource_destroy(resource);
}

const struct wl_output_interface kOutputRequests = {DestroyResource};

void BindOutput(wl_client* client, void*, uint32_t version, uint32_t id)
{
    wl_resource* output = wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(output, &kOutputRequests, nullptr, nullptr);
    wl_output_send_geometry(output, 0, 0, 0, 0, WL_OUTPUT_SUBPIXEL_UNKNOWN, "bare", "bare", WL_OUTPUT_TRANSFORM_NORMAL);
    wl_output_send_mode(output, WL_OUTPUT_MODE_CURRENT, outputWidth, outputHeight, 60000);
    // The done event came with version 2 of wl_output; a client that bound version 1 does not know
    // it and must not be sent it.
    if (version >= WL_OUTPUT_DONE_SINCE_VERSION) {
        wl_output_send_done(output);
    }
}

// The copy is never made: neither ready nor failed ever comes.
void NeverCopyFrame(wl_client*, wl_resource*, wl_resource*) {}

// The order follows the protocol: copy, destroy, copy_with_damage. Destroy still works, so a
// client that gives up can drop its frame.
const struct zwlr_screencopy_frame_v1_interface kStalledFrameRequests = {NeverCopyFrame, DestroyResource,
                                                                         NeverCopyFrame};

void CopyFrame(wl_client*, wl_resource* frame, wl_resource* buffer)
{
    wl_shm_buffer* shm = wl_shm_buffer_get(buffer);
    // The buffer must have exactly the size and stride that CaptureOutput announced, since the
    // loop below writes by them. A buffer that is not shared memory gives null here. Either way
    // the client is told that the frame failed, and nothing is written.
    if (shm == nullptr || wl_shm_buffer_get_width(shm) != outputWidth ||
        wl_shm_buffer_get_height(shm) != outputHeight || wl_shm_buffer_get_stride(shm) != outputWidth * 4 + kRowPadding) {
        zwlr_screencopy_frame_v1_send_failed(frame);
        return;
    }
    ++framesCopied;
    // Writing must stay between begin and end access: the library guards this stretch against a
    // client that shrinks its memory pool, which would otherwise end the compositor with SIGBUS.
    wl_shm_buffer_begin_access(shm);
    auto* rows = static_cast<uint8_t*>(wl_shm_buffer_get_data(shm));
    for (int y = 0; y < outputHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(rows + y * wl_shm_buffer_get_stride(shm));
        for (int x = 0; x < outputWidth; ++x) {
            // In frame 1 the pixel at x = 3, y = 2 is 0x010203. A field has 8 bits before the next
            // begins, so an x from 256 on also sets bits of y's field: x = 300, y = 0 gives
            // 0x01012C.
            row[x] = framesCopied << 16 | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x);
        }
    }
    wl_shm_buffer_end_access(shm);
    // No flags means that the rows run from top to bottom. Ready ends the frame, so it must come
    // after the flags and after the pixels are written.
    zwlr_screencopy_frame_v1_send_flags(frame, 0);
    zwlr_screencopy_frame_v1_send_ready(frame, 0, 0, 0);
}

const struct zwlr_screencopy_frame_v1_interface kFrameRequests = {CopyFrame, DestroyResource, CopyFrame};

// Stalled, it tells nothing, not even what buffer to copy into.
void CaptureOutput(wl_client* client, wl_resource* manager, uint32_t id, int32_t, wl_resource*)
{
    // The frame takes the manager's version, which is the one the client bound.
    wl_resource* frame =
        wl_resource_create(client, &zwlr_screencopy_frame_v1_interface, wl_resource_get_version(manager), id);
    wl_resource_set_implementation(frame, givesFrames ? &kFrameRequests : &kStalledFrameRequests, nullptr, nullptr);
    if (givesFrames) {
        // The stride told here is the one CopyFrame checks; change both together.
        zwlr_screencopy_frame_v1_send_buffer(frame, WL_SHM_FORMAT_XRGB8888, static_cast<uint32_t>(outputWidth),
                                             static_cast<uint32_t>(outputHeight),
                                             static_cast<uint32_t>(outputWidth * 4 + kRowPadding));
        zwlr_screencopy_frame_v1_send_buffer_done(frame);
    }
}

void CaptureOutputRegion(wl_client* client, wl_resource* manager, uint32_t id, int32_t overlayCursor,
                         wl_resource* output, int32_t, int32_t, int32_t, int32_t)
{
    // The region is ignored: the client gets a frame of the whole output.
    CaptureOutput(client, manager, id, overlayCursor, output);
}

const struct zwlr_screencopy_manager_v1_interface kScreencopyRequests = {CaptureOutput, CaptureOutputRegion,
                                                                          DestroyResource};

void BindScreencopy(wl_client* client, void*, uint32_t version, uint32_t id)
{
    wl_resource* manager =
        wl_resource_create(client, &zwlr_screencopy_manager_v1_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(manager, &kScreencopyRequests, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    bool stalledScreencopy = false;
    // The last branch takes --output and its value together: ++i steps onto "640x480", so the loop
    // does not see it as an option of its own. A missing value, one that is not two numbers, or an
    // unknown option ends with the usage text and 2.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stalled-screencopy") == 0) {
            stalledScreencopy = true;
        } else if (std::strcmp(argv[i], "--screencopy") == 0) {
            givesFrames = true;
        } else if (std::strcmp(argv[i], "--output") != 0 || i + 1 == argc ||
                   std::sscanf(argv[++i], "%dx%d", &outputWidth, &outputHeight) != 2) {
            std::fprintf(stderr, "bare_compositor: [--output WIDTHxHEIGHT] [--stalled-screencopy | --screencopy]\n");
            return 2;
        }
    }
    display = wl_display_create();
    if (display == nullptr || wl_display_init_shm(display) != 0) {
        std::fprintf(stderr, "bare_compositor: cannot create the display\n");
        return 1;
    }
    if (outputWidth > 0 && wl_global_create(display, &wl_output_interface, 2, nullptr, BindOutput) == nullptr) {
        std::fprintf(stderr, "bare_compositor: cannot offer the output\n");
        return 1;
    }
    if ((stalledScreencopy || givesFrames) &&
        wl_global_create(display, &zwlr_screencopy_manager_v1_interface, 3, nullptr, BindScreencopy) == nullptr) {
        std::fprintf(stderr, "bare_compositor: cannot offer screencopy\n");
        return 1;
    }
    const char* socket = wl_display_add_socket_auto(display);
    if (socket == nullptr) {
        std::fprintf(stderr, "bare_compositor: cannot open a socket\n");
        return 1;
    }
    wl_event_loop* loop = wl_display_get_event_loop(display);
    // Added before the socket's name is printed, because whoever reads the name may send SIGTERM
    // at once.
    wl_event_source* terminate = wl_event_loop_add_signal(loop, SIGTERM, Stop, nullptr);
    std::printf("%s\n", socket);
    // Output into a pipe is buffered, so without the flush a waiting reader would not see the name
    // while the loop runs.
    std::fflush(stdout);
    wl_display_run(display);
    // The source belongs to the display's loop, so it goes before the display does.
    wl_event_source_remove(terminate);
    wl_display_destroy(display);
    return 0;
}
