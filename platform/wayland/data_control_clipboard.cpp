/*
 * Puts images on the clipboard over a private Wayland connection and serves pastes from the Qt
 * event loop. Connect() opens the connection and binds the manager and the seat in one roundtrip.
 * SetImage() starts watching the socket, replaces the selection's source and flushes the requests.
 * From then on the socket notifier drives HandleEvents(), which dispatches to the static listener
 * functions: Send() hands the encoded image to a PasteTransfer, and Cancelled() lets go of the
 * source. Once `lost` is set it stays set, and later copies throw.
 */
#include "platform/wayland/data_control_clipboard.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>
#include <optional>
#include <string>

#include <QSocketNotifier>
#include <wayland-client.h>

#include "platform/clipboard/image_offer.h"
#include "platform/platform_error.h"
#include "platform/wayland/paste_transfer.h"
#include "platform/wayland/wayland_dispatch.h"
#include "platform/wayland/wayland_screen.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace velmora {
namespace {

// The highest versions bound. At version 1 the compositor sends no primary selection events, which
// the protocol added in version 2.
constexpr uint32_t kDataControlVersion = 1;
constexpr uint32_t kSeatVersion = 1;

PlatformError ClipboardLost()
{
    return PlatformError("クリップボードを開くことができません: Wayland のコンポジタとの接続が切れました");
}

}  // namespace

// The listeners are registered with this object's address as their data, so it must stay where it
// was made. The unique_ptr that holds it can move freely.
struct DataControlClipboard::Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
    zwlr_data_control_device_v1* device = nullptr;
    // The selection this program holds, and what it offers.
    zwlr_data_control_source_v1* source = nullptr;
    // Set and reset together with `source`: Send() needs both to answer a paste.
    std::optional<ImageOffer> offer;
    // What the compositor offers next as the selection, until it says so.
    zwlr_data_control_offer_v1* announcedOffer = nullptr;
    // Pastes still being written, perhaps of an image copied earlier. Finished ones are removed at
    // the next copy or paste.
    std::list<PasteTransfer> transfers;
    // Made at the first copy, which has the Qt application.
    std::unique_ptr<QSocketNotifier> readable;
    bool lost = false;

    ~Connection()
    {
        // The source goes before the dispatch below, so a paste request still queued for it starts
        // no transfer.
        DropSource();
        // Offers the compositor announced in events read but not yet handled
        // exist as objects already: handled, they are destroyed.
        wl_display_dispatch_pending(display);
        DropAnnouncedOffer();
        // Tested only after the dispatch, which may have run Finished() and so have destroyed the
        // device already.
        if (device != nullptr) {
            zwlr_data_control_device_v1_destroy(device);
        }
        if (manager != nullptr) {
            zwlr_data_control_manager_v1_destroy(manager);
        }
        if (seat != nullptr) {
            wl_seat_destroy(seat);
        }
        if (registry != nullptr) {
            wl_registry_destroy(registry);
        }
        // Last, since every object above belongs to the display and its destruction is a request
        // on that connection.
        if (display != nullptr) {
            wl_display_disconnect(display);
        }
    }

    void DropSource()
    {
        if (source != nullptr) {
            zwlr_data_control_source_v1_destroy(source);
            source = nullptr;
        }
        offer.reset();
    }

    void Watch()
    {
        // The notifier stays set after a loss too, merely disabled, so SetImage() must check
        // `lost` after this returns.
        if (readable) {
            return;
        }
        readable = std::make_unique<QSocketNotifier>(wl_display_get_fd(display), QSocketNotifier::Read);
        QObject::connect(readable.get(), &QSocketNotifier::activated, [this] { HandleEvents(); });
        // Events that the start left queued have already been taken off the socket, so the
        // notifier would not fire for them.
        HandleEvents();
    }

    // What the compositor sent: read without waiting, since the notifier
    // said it is there (or the roundtrips of the start left it queued).
    void HandleEvents()
    {
        bool ok = true;
        // Preparing a read fails as long as the queue holds events, so these are dispatched until
        // it is empty. Reading is allowed only after a successful prepare; when a dispatch fails,
        // the loop ends without one and the read below is skipped.
        while (ok && wl_display_prepare_read(display) != 0) {
            ok = wl_display_dispatch_pending(display) >= 0;
        }
        ok = ok && wl_display_read_events(display) >= 0 && wl_display_dispatch_pending(display) >= 0;
        // Handlers queue requests of their own, such as destroying an offer, and these leave with
        // this flush.
        if (!ok || !Flush()) {
            Lose();
        }
    }

    // A full socket keeps the rest for the next flush, which follows every
    // event the compositor sends.
    bool Flush() { return wl_display_flush(display) >= 0 || errno == EAGAIN; }

    // A socket whose peer has closed stays readable, so an enabled notifier would fire again and
    // again.
    void Lose()
    {
        lost = true;
        if (readable) {
            readable->setEnabled(false);
        }
    }

    // Makes the image the selection; a null image leaves `source` null, which clears the
    // selection. The requests are only queued here, and SetImage() flushes them.
    void SetSelection(const QImage& image)
    {
        // Missing at the first copy and again after Finished().
        if (device == nullptr) {
            device = zwlr_data_control_manager_v1_get_data_device(manager, seat);
            zwlr_data_control_device_v1_add_listener(device, &kDeviceListener, this);
        }
        transfers.remove_if([](const PasteTransfer& transfer) { return transfer.Finished(); });
        // The new selection first, then the old source: no moment without one.
        zwlr_data_control_source_v1* previous = source;
        source = nullptr;
        offer.reset();
        if (!image.isNull()) {
            source = zwlr_data_control_manager_v1_create_data_source(manager);
            zwlr_data_control_source_v1_add_listener(source, &kSourceListener, this);
            // The protocol takes a source's types only before the source is set as the selection,
            // so all are announced first.
            for (const std::string& type : ImageOffer::MimeTypes()) {
                zwlr_data_control_source_v1_offer(source, type.c_str());
            }
            offer.emplace(image);
        }
        zwlr_data_control_device_v1_set_selection(device, source);
        if (previous != nullptr) {
            zwlr_data_control_source_v1_destroy(previous);
        }
    }

    static void Send(void* data, zwlr_data_control_source_v1* asked, const char* mimeType, int fd)
    {
        auto* self = static_cast<Connection*>(data);
        // A request for a source that is no longer the current one gets no data. Closing the
        // descriptor gives the reader an end of file instead of an endless wait.
        if (asked != self->source || !self->offer) {
            close(fd);
            return;
        }
        self->transfers.remove_if([](const PasteTransfer& transfer) { return transfer.Finished(); });
        // The transfer gets the descriptor and the bytes in the type asked for, so replacing
        // `offer` later does not change what this reader receives.
        self->transfers.emplace_back(fd, self->offer->Encoded(mimeType));
    }

    // Another program took the clipboard.
    static void Cancelled(void* data, zwlr_data_control_source_v1* cancelled)
    {
        auto* self = static_cast<Connection*>(data);
        // An event about a source that SetSelection() has since replaced must not drop the new
        // one.
        if (cancelled == self->source) {
            self->DropSource();
        }
    }

    // Offers of what is copied (this program's copies among them) are not
    // read. Each is destroyed with the selection event that names it, not
    // before: an event read already that names a destroyed offer keeps the
    // Wayland client library (1.21) from ever freeing it.
    static void DataOffer(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offered)
    {
        auto* self = static_cast<Connection*>(data);
        // One still held from an earlier announcement goes first, so at most one offer is kept.
        self->DropAnnouncedOffer();
        self->announcedOffer = offered;
    }

    static void Selection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* selected)
    {
        auto* self = static_cast<Connection*>(data);
        // The compositor sends null when the clipboard is empty; there is no offer to destroy
        // then.
        if (selected != nullptr && selected == self->announcedOffer) {
            self->DropAnnouncedOffer();
        }
    }

    void DropAnnouncedOffer()
    {
        if (announcedOffer != nullptr) {
            zwlr_data_control_offer_v1_destroy(announcedOffer);
            announcedOffer = nullptr;
        }
    }

    // The seat went: the next copy asks for the device again.
    static void Finished(void* data, zwlr_data_control_device_v1* finished)
    {
        auto* self = static_cast<Connection*>(data);
        zwlr_data_control_device_v1_destroy(finished);
        self->device = nullptr;
    }

    // Does nothing, but has to be there: the client library aborts on an event whose listener
    // entry is null.
    static void PrimarySelection(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}

    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
    {
        auto* self = static_cast<Connection*>(data);
        const std::string offered(interface);
        // The first manager and the first seat announced are kept, and further ones are ignored.
        // The version bound may not exceed the one announced: an announced 2 is bound as 1.
        if (offered == zwlr_data_control_manager_v1_interface.name && self->manager == nullptr) {
            self->manager = static_cast<zwlr_data_control_manager_v1*>(wl_registry_bind(
                registry, name, &zwlr_data_control_manager_v1_interface, std::min(version, kDataControlVersion)));
        } else if (offered == wl_seat_interface.name && self->seat == nullptr) {
            self->seat = static_cast<wl_seat*>(
                wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion)));
        }
    }

    static void GlobalRemove(void*, wl_registry*, uint32_t) {}

    // The entries must stand in the order of the protocol's events. The library keeps pointers to
    // these tables, hence their static lifetime.
    static constexpr zwlr_data_control_source_v1_listener kSourceListener = {Send, Cancelled};
    static constexpr zwlr_data_control_device_v1_listener kDeviceListener = {DataOffer, Selection, Finished,
                                                                             PrimarySelection};
    static constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};
};

std::unique_ptr<DataControlClipboard> DataControlClipboard::Connect()
{
    auto connection = std::make_unique<Connection>();
    // With nullptr the library takes the display from the environment, usually WAYLAND_DISPLAY.
    connection->display = wl_display_connect(nullptr);
    if (connection->display == nullptr) {
        throw PlatformError(std::string("Wayland のコンポジタに接続できません: ") + std::strerror(errno));
    }
    connection->registry = wl_display_get_registry(connection->display);
    // Added before the roundtrip, or the announcements of the globals would be dispatched with
    // nobody listening.
    wl_registry_add_listener(connection->registry, &Connection::kRegistryListener, connection.get());
    WaylandDispatch dispatch(connection->display, std::chrono::steady_clock::now() + WaylandScreen::kAnswerTime);
    // One roundtrip is enough: the compositor announces the existing globals before it answers the
    // sync request that follows.
    if (!dispatch.Roundtrip()) {
        throw PlatformError("Wayland のコンポジタが " + std::to_string(WaylandScreen::kAnswerTime.count()) +
                            " 秒以内に応答しなかったため、クリップボードを使えません");
    }
    if (connection->manager == nullptr || connection->seat == nullptr) {
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<DataControlClipboard>(new DataControlClipboard(std::move(connection)));
}

DataControlClipboard::DataControlClipboard(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection))
{
}

// Defined here, where Connection is a complete type that unique_ptr can delete.
DataControlClipboard::~DataControlClipboard() = default;

void DataControlClipboard::SetImage(const QImage& image)
{
    // First, because handling the queued events may itself reveal that the connection is lost.
    connection_->Watch();
    if (connection_->lost) {
        throw ClipboardLost();
    }
    connection_->SetSelection(image);
    // Sent now: otherwise the selection would wait until the compositor's next event.
    if (!connection_->Flush()) {
        connection_->Lose();
        throw ClipboardLost();
    }
}

}  // namespace velmora
