/*
 * Asks GIO for two things: the MIME type that belongs to a file name extension, and the desktop
 * entry that opens a type by default. The type the first lookup returns is the key the second
 * expects. Neither keeps state, and the text GIO hands over is copied into std::string before the
 * object or buffer that holds it is released.
 */
#include "platform/xdg/xdg_mime_associations.h"

#include <gio/gdesktopappinfo.h>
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

std::string TextOrEmpty(const char* text)
{
    return text == nullptr ? std::string() : std::string(text);
}

// Takes ownership of a string that GLib allocated for the caller: it is freed on return, after the
// copy is made. Null gives an empty string.
std::string OwnedText(gchar* text)
{
    const std::unique_ptr<gchar, GFreeDeleter> owned(text);
    return TextOrEmpty(owned.get());
}

}  // namespace

std::string XdgMimeAssociations::MimeTypeOf(const std::string& extension) const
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

std::optional<ApplicationEntry> XdgMimeAssociations::DefaultApplicationFor(const std::string& mimeType) const
{
    const std::unique_ptr<GAppInfo, GObjectDeleter> application(
        g_app_info_get_default_for_type(mimeType.c_str(), FALSE));
    // GAppInfo is only an interface; the key lookups below need the desktop entry behind it, so
    // any other kind counts as no default.
    if (!application || !G_IS_DESKTOP_APP_INFO(application.get())) {
        return std::nullopt;
    }
    auto* desktop = G_DESKTOP_APP_INFO(application.get());
    ApplicationEntry entry;
    // Id, name and file name still belong to the application object and are only copied. Strings
    // looked up by key are new allocations, hence OwnedText for those.
    entry.id = TextOrEmpty(g_app_info_get_id(application.get()));
    entry.exec = OwnedText(g_desktop_app_info_get_string(desktop, G_KEY_FILE_DESKTOP_KEY_EXEC));
    entry.name = TextOrEmpty(g_app_info_get_name(application.get()));
    entry.icon = OwnedText(g_desktop_app_info_get_string(desktop, G_KEY_FILE_DESKTOP_KEY_ICON));
    entry.location = TextOrEmpty(g_desktop_app_info_get_filename(desktop));
    entry.workingFolder = OwnedText(g_desktop_app_info_get_string(desktop, G_KEY_FILE_DESKTOP_KEY_PATH));
    // A key that the entry does not set reads as FALSE.
    entry.terminal = g_desktop_app_info_get_boolean(desktop, G_KEY_FILE_DESKTOP_KEY_TERMINAL) != FALSE;
    entry.dbusActivatable = g_desktop_app_info_get_boolean(desktop, G_KEY_FILE_DESKTOP_KEY_DBUS_ACTIVATABLE) != FALSE;
    return entry;
}

}  // namespace velmora
