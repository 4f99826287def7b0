/*
 * Chains two lookups, extension to MIME type and type to application; a path without a known type
 * stops before the second is asked.
 */
#include "launch/associated_application.h"

#include "naming/next_file_name.h"

namespace velmora {

std::optional<ApplicationEntry> GetAssociatedApplication(const MimeAssociations& mimeAssociations,
                                                         const std::string& path)
{
    const std::string mimeType = mimeAssociations.MimeTypeOf(FileExtension(path));
    if (mimeType.empty()) {
        return std::nullopt;
    }
    return mimeAssociations.DefaultApplicationFor(mimeType);
}

}  // namespace velmora
