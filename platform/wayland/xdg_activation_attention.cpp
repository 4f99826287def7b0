/*
 * Asks the compositor for an activation token and spends it at once on the window's surface.
 * Demand blocks for two roundtrips on a private queue: the first brings the globals, the second
 * the token. demanded_ lets one attempt through until Withdraw clears it, while offered_ stays
 * false for good once the protocol was not found.
 */
#include "platform/wayland/xdg_activation_attention.h"

#include <string>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

namespace velmora {
namespace {

// The objects of one request, on an event queue of their own, so that the
// toolkit's dispatching never sees their events.
struct ActivationRequest {
    // Declared first because the initialisers of queue and wrapper read it, and members are
    // initialised in order of declaration.
    wl_display* display;
    wl_event_queue* queue = wl_display_create_queue(display);
    wl_display* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_registry* registry = nullptr;
    xdg_activation_v1* activation = nullptr;
    xdg_activation_token_v1* token = nullptr;
    std::string tokenText;

    explicit ActivationRequest(wl_display* toolkitDisplay) : display(toolkitDisplay)
    {
        // The queue is set on the wrapper, not on the display the toolkit uses. Objects made
        // through the wrapper inherit the queue from the start, so none of their events can land
        // on the toolkit's.
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
        registry = wl_display_get_registry(wrapper);
        wl_registry_add_listener(registry, &kRegistryListener, this);
    }
    ~ActivationRequest()
    {
        // Proxies go before the queue they are attached to. The flush sends what is still
        // buffered, the activate request included, as no roundtrip follows it.
        if (token != nullptr) {
            xdg_activation_token_v1_destroy(token);
        }
        if (activation != nullptr) {
            xdg_activation_v1_destroy(activation);
        }
        wl_registry_destroy(registry);
        wl_proxy_wrapper_destroy(wrapper);
        wl_display_flush(display);
        wl_event_queue_destroy(queue);
    }
    ActivationRequest(const ActivationRequest&) = delete;
    ActivationRequest& operator=(const ActivationRequest&) = delete;

    bool Roundtrip() { return wl_display_roundtrip_queue(display, queue) >= 0; }

    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
    {
        auto* self = static_cast<ActivationRequest*>(data);
        if (std::string(interface) == xdg_activation_v1_interface.name && self->activation == nullptr) {
            self->activation =
                static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
        }
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}
    static void Done(void* data, xdg_activation_token_v1*, const char* text)
    {
        // Copied, as libwayland keeps the text only while the handler runs.
        static_cast<ActivationRequest*>(data)->tokenText = text;
    }

    static constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};
    static constexpr xdg_activation_token_v1_listener kTokenListener = {Done};
};

}  // namespace

void XdgActivationAttention::Demand(const QWidget& window)
{
    if (demanded_ || !offered_ || QGuiApplication::platformName() != "wayland" || window.windowHandle() == nullptr) {
        return;
    }
    // Set before anything can fail, so that repeated calls within one flash do not wait for the
    // compositor again.
    demanded_ = true;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window.windowHandle()));
    if (display == nullptr || surface == nullptr) {
        return;
    }
    ActivationRequest request(display);
    // Global runs inside this roundtrip, so activation is settled when it returns. A failed
    // roundtrip also counts as not offered.
    if (!request.Roundtrip() || request.activation == nullptr) {
        offered_ = false;
        return;
    }
    // Neither serial nor seat: the token stands for no input event.
    request.token = xdg_activation_v1_get_activation_token(request.activation);
    xdg_activation_token_v1_add_listener(request.token, &ActivationRequest::kTokenListener, &request);
    // The surface has to be named before the commit, which closes the token's description and asks
    // for its text.
    xdg_activation_token_v1_set_surface(request.token, surface);
    xdg_activation_token_v1_commit(request.token);
    // Done runs inside this roundtrip; if no text came, nothing is activated.
    if (request.Roundtrip() && !request.tokenText.empty()) {
        xdg_activation_v1_activate(request.activation, request.tokenText.c_str(), surface);
    }
}

void XdgActivationAttention::Withdraw(const QWidget&)
{
    demanded_ = false;
}

}  // namespace velmora
