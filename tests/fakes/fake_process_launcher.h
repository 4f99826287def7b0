#pragma once

#include <vector>

#include "platform/process_launcher.h"

namespace velmora::fakes {

// Records each launch and answers with the result set.
class FakeProcessLauncher : public ProcessLauncher {
public:
    int result = launch_result::Started;
    std::vector<LaunchRequest> requests;

    int Launch(const LaunchRequest& request) override
    {
        requests.push_back(request);
        return result;
    }
};

}  // namespace velmora::fakes
