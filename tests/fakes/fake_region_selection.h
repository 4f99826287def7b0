#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "capture/region_selection.h"

namespace velmora::fakes {

// A user who drags a given rectangle, or cancels where none is given;
// records the sizes of the shots shown and whether the cursor was busy then.
class FakeRegionSelection : public RegionSelection {
public:
    std::optional<ScreenRect> Select(const Screenshot& whole) override
    {
        shown.push_back(whole.area);
        if (onSelect) {
            onSelect();
        }
        return chosen;
    }

    std::optional<ScreenRect> chosen;
    std::vector<ScreenRect> shown;
    // Runs while the selection is shown.
    std::function<void()> onSelect;
};

}  // namespace velmora::fakes
