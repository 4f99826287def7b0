#pragma once

#include "platform/mime_associations.h"

#include <optional>
#include <string>

namespace velmora {

// The default application of the MIME type that the path's extension stands
// for; nothing when none is found. Only the extension of the path is used; the
// file is not looked for on disk.
std::optional<ApplicationEntry> GetAssociatedApplication(const MimeAssociations& mimeAssociations,
                                                         const std::string& path);

}  // namespace velmora
