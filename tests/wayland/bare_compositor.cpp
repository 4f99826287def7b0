// A Wayland compositor that offers its clients shared memory and nothing else:
// no output to read, no screencopy. Prints its socket's name, then serves until
// it is ended. Needs XDG_RUNTIME_DIR.
#include <csignal>
#include <cstdio>

#include <wayland-server.h>

namespace {

wl_display* display = nullptr;

int Stop(int, void*)
{
    wl_display_terminate(display);
    return 0;
}

}  // namespace

int main()
{
    display = wl_display_create();
    if (display == nullptr || wl_display_init_shm(display) != 0) {
        std::fprintf(stderr, "bare_compositor: cannot create the display\n");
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
