#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/application_activator.h"

namespace velmora::fakes {

// Records each request to open a URI and answers with the result set.
class FakeApplicationActivator : public ApplicationActivator {
public:
    bool accepts = true;
    std::vector<std::pair<std::string, std::string>> opened;  // desktop file ID, URI

    bool Open(const std::string& desktopFileId, const std::string& uri) override
    {
        opened.emplace_back(desktopFileId, uri);
        return accepts;
    }
};

}  // namespace velmora::fakes
