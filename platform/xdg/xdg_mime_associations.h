#pragma once

#include "platform/mime_associations.h"

namespace velmora {

// The XDG desktop's MIME associations: the type from the shared-mime-info
// database, found from the extension alone (never by reading a file), and its
// application the desktop entry that the MIME applications lists make the
// type's default.
class XdgMimeAssociations : public MimeAssociations {
public:
    std::string MimeTypeOf(const std::string& extension) const override;
    std::optional<ApplicationEntry> DefaultApplicationFor(const std::string& mimeType) const override;
};

}  // namespace velmora
