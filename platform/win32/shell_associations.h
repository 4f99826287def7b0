#pragma once

#include "platform/mime_associations.h"

namespace velmora {

// The file types as Windows' shell registers them: an extension is its own
// type, and its default application the program its open verb starts.
class ShellAssociations : public MimeAssociations {
public:
    std::string MimeTypeOf(const std::string& extension) const override;
    std::optional<ApplicationEntry> DefaultApplicationFor(const std::string& mimeType) const override;
};

}  // namespace velmora
