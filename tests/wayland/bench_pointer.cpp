// A pointer for the headless session, which has none: a virtual pointer
// device (wlr-virtual-pointer) that the compositor moves and clicks as it
// would a mouse. Started with the layout's width and height, it says "ready"
// once the device exists, then takes a command a line, "move X Y" (a point of
// the layout), "press" or "release" (the left button), and says "done" once
// the compositor has had it. It keeps the device until its input ends.
#include <linux/input-event-codes.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include <wayland-client.h>

namespace {

// The two interfaces, with the requests used; a request's opcode is its place
// in the protocol's list: create_virtual_pointer first for the manager;
// motion, motion_absolute, button, axis, frame for the pointer.
extern const wl_interface kVirtualPointer;
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kVirtualPointer};
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_message kManagerRequests[] = {{"create_virtual_pointer", "?on", kCreateTypes}};
const wl_message kPointerRequests[] = {{"motion", "uff", kNoTypes},   {"motion_absolute", "uuuuu", kNoTypes},
                                       {"button", "uuu", kNoTypes},   {"axis", "uuf", kNoTypes},
                                       {"frame", "", kNoTypes}};
const wl_interface kVirtualPointerManager{"zwlr_virtual_pointer_manager_v1", 1, 1, kManagerRequests, 0, nullptr};
const wl_interface kVirtualPointer{"zwlr_virtual_pointer_v1", 1, 5, kPointerRequests, 0, nullptr};
constexpr uint32_t kMotionAbsolute = 1;
constexpr uint32_t kButton = 2;
constexpr uint32_t kFrame = 4;

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, kVirtualPointerManager.name) == 0) {
        *static_cast<wl_proxy**>(data) = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kVirtualPointerManager, 1));
    }
}

void GlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{Global, GlobalRemove};

// One command in the pointer's requests; false for a line that is none.
bool Send(wl_proxy* pointer, const std::string& line, uint32_t width, uint32_t height, uint32_t time)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "move") {
        uint32_t x = 0;
        uint32_t y = 0;
        if (!(words >> x >> y)) {
            return false;
        }
        wl_proxy_marshal(pointer, kMotionAbsolute, time, x, y, width, height);
    } else if (command == "press" || command == "release") {
        wl_proxy_marshal(pointer, kButton, time, uint32_t{BTN_LEFT},
                         command == "press" ? uint32_t{WL_POINTER_BUTTON_STATE_PRESSED}
                                            : uint32_t{WL_POINTER_BUTTON_STATE_RELEASED});
    } else {
        return false;
    }
    wl_proxy_marshal(pointer, kFrame);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: bench_pointer WIDTH HEIGHT\n";
        return 2;
    }
    const auto width = static_cast<uint32_t>(std::stoul(argv[1]));
    const auto height = static_cast<uint32_t>(std::stoul(argv[2]));
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::cerr << "bench_pointer: no Wayland display\n";
        return 1;
    }
    wl_proxy* manager = nullptr;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &manager);
    if (wl_display_roundtrip(display) < 0 || manager == nullptr) {
        std::cerr << "bench_pointer: the compositor offers no virtual pointers\n";
        return 1;
    }
    wl_proxy* pointer = wl_proxy_marshal_constructor(manager, 0, &kVirtualPointer, nullptr, nullptr);
    if (pointer == nullptr || wl_display_roundtrip(display) < 0) {
        std::cerr << "bench_pointer: the virtual pointer was refused\n";
        return 1;
    }
    std::cout << "ready" << std::endl;
    int status = 0;
    uint32_t time = 0;
    std::string line;
    while (status == 0 && std::getline(std::cin, line)) {
        time += 10;
        if (!Send(pointer, line, width, height, time)) {
            std::cerr << "bench_pointer: no such command: " << line << '\n';
            status = 2;
        } else if (wl_display_roundtrip(display) < 0) {
            std::cerr << "bench_pointer: the compositor went\n";
            status = 1;
        } else {
            std::cout << "done" << std::endl;
        }
    }
    wl_proxy_destroy(pointer);
    wl_proxy_destroy(manager);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
