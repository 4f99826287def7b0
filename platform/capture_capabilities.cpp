/*
 * Stores only refusals, so a target without an entry can be captured.
 */
#include "platform/capture_capabilities.h"

#include <utility>

namespace velmora {

void CaptureCapabilities::Refuse(CaptureTarget target, std::string reason)
{
    // Refusing a target again replaces its earlier reason.
    refused_[target] = std::move(reason);
}

bool CaptureCapabilities::CanCapture(CaptureTarget target) const
{
    return !refused_.contains(target);
}

std::string CaptureCapabilities::ReasonFor(CaptureTarget target) const
{
    const auto found = refused_.find(target);
    return found == refused_.end() ? std::string() : found->second;
}

}  // namespace velmora
