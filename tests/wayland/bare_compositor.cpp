// A Wayland compositor that offers its clients shared memory and, when asked
// (--output WIDTHxHEIGHT), one output at 0, 0: nothing to read the screen with.
// Prints its socket's name, then serves until it is ended. Needs XDG_RUNTIME_DIR.
#include <csignal>
#include <cstdio>
#include <cstring>

#include <wayland-server.h>

namespace {

wl_display* display = nullptr;
int outputWidth = 0;
int outputHeight = 0;

int Stop(int, void*)
{
    wl_display_terminate(display);
    return 0;
}

void ReleaseOutput(wl_client*, wl_resource* resource)
{
    wl_resource_destroy(resource);
}

const struct wl_output_interface kOutputRequests = {ReleaseOutput};

void BindOutput(wl_client* client, void*, uint32_t version, uint32_t id)
{
    wl_resource* output = wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(output, &kOutputRequests, nullptr, nullptr);
    wl_output_send_geometry(output, 0, 0, 0, 0, WL_OUTPUT_SUBPIXEL_UNKNOWN, "bare", "bare", WL_OUTPUT_TRANSFORM_NORMAL);
    wl_output_send_mode(output, WL_OUTPUT_MODE_CURRENT, outputWidth, outputHeight, 60000);
    if (version >= WL_OUTPUT_DONE_SINCE_VERSION) {
        wl_output_send_done(output);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--output") == 0 &&
        std::sscanf(argv[2], "%dx%d", &outputWidth, &outputHeight) != 2) {
        std::fprintf(stderr, "bare_compositor: --output WIDTHxHEIGHT\n");
        return 2;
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
    const char* socket = wl_display_add_socket_auto(display);
    if (socket == nullptr) {
        std::fprintf(stderr, "bare_compositor: cannot open a socket\n");
        return 1;
    }
    wl_event_loop* loop = wl_display_get_event_loop(display);
    wl_event_source* terminate = wl_event_loop_add_signal(loop, SIGTERM, Stop, nullptr);
    std::printf("%s\n", socket);
    std::fflush(stdout);
    wl_display_run(display);
    wl_event_source_remove(terminate);
    wl_display_destroy(display);
    return 0;
}
