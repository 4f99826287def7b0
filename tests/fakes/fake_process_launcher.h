#pragma once

#include <vector>

#include "platform/process_launcher.h"

namespace velmora::fakes {

// Records each launch and answers with the result set.
class FakeProcessLauncher : public ProcessLauncher {
public:
    LaunchOutcome result = LaunchOutcome::Started;
    std::vector<LaunchRequest> requests;

    LaunchOutcome Launch(const LaunchRequest& request) override
    {
        requests.push_back(request);
        return result;
    }
};

}  // namespace velmora::fakes
