#include "platform/xdg/xdg_classes_root.h"

#include <gio/gio.h>

#include <memory>

namespace velmora {

namespace {

struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};

struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};

}  // namespace

std::string XdgClassesRoot::ClassName(const std::string& extension) const
{
    if (extension.empty()) {
        return {};
    }
    // The extension stands for any file name ending in it; no data is given,
    // so the database's name patterns alone decide.
    gboolean uncertain = FALSE;
    const std::unique_ptr<gchar, GFreeDeleter> type(
        g_content_type_guess(extension.c_str(), nullptr, 0, &uncertain));
    // A name that no pattern matches comes back as the unknown type.
    if (!type || (uncertain && g_content_type_is_unknown(type.get()))) {
        return {};
    }
    return type.get();
}

std::optional<std::string> XdgClassesRoot::OpenCommand(const std::string& className) const
{
    const std::unique_ptr<GAppInfo, GObjectDeleter> application(
        g_app_info_get_default_for_type(className.c_str(), FALSE));
    if (!application) {
        return std::nullopt;
    }
    const char* commandLine = g_app_info_get_commandline(application.get());
    if (commandLine == nullptr) {
        return std::nullopt;
    }
    return std::string(commandLine);
}

}  // namespace velmora
