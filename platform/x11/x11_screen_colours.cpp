/*
 * Builds the table that turns the pixel values of an indexed screen into 0x00RRGGBB colours. The
 * colormap to ask is settled first, then its cells are queried in one request. An empty table
 * means the pixels need no lookup, while nullopt means the server refused.
 */
#include "platform/x11/x11_screen_colours.h"

#include "platform/x11/x11_error_trap.h"

namespace velmora {

bool HasIndexedColours(const X11Connection& connection)
{
    const Visual* visual = DefaultVisual(connection.Get(), connection.Screen());
    return visual->c_class == PseudoColor || visual->c_class == StaticColor || visual->c_class == GrayScale
        || visual->c_class == StaticGray;
}

std::optional<std::vector<uint32_t>> ReadScreenColours(X11Connection& connection)
{
    if (!HasIndexedColours(connection)) {
        return std::vector<uint32_t>();
    }
    Display* display = connection.Get();
    const Visual* visual = DefaultVisual(display, connection.Screen());
    X11ErrorTrap trap(display);
    // The screen shows the installed colormap; that is the default one unless
    // a program has installed a colormap of its own.
    Colormap shown = DefaultColormap(display, connection.Screen());
    int installedCount = 0;
    if (Colormap* installed = XListInstalledColormaps(display, connection.Root(), &installedCount)) {
        if (installedCount > 0) {
            shown = installed[0];
        }
        XFree(installed);
    }
    std::vector<XColor> cells(static_cast<size_t>(visual->map_entries));
    for (size_t value = 0; value < cells.size(); ++value) {
        cells[value].pixel = value;
    }
    // A refusal shows up in the trap and nowhere else; unchecked, the cells would keep their zeros
    // and read as black.
    XQueryColors(display, shown, cells.data(), static_cast<int>(cells.size()));
    if (trap.SyncFailed()) {
        return std::nullopt;
    }
    std::vector<uint32_t> colours;
    colours.reserve(cells.size());
    for (const XColor& cell : cells) {
        // X gives 16 bits a channel and the high byte of each is kept: red 0xFFFF, green 0x8000,
        // blue 0 become 0x00FF8000.
        colours.push_back(uint32_t{cell.red} >> 8 << 16 | uint32_t{cell.green} >> 8 << 8 | uint32_t{cell.blue} >> 8);
    }
    return colours;
}

}  // namespace velmora
