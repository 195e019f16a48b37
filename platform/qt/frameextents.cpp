/*
 * Watches an X window's _NET_FRAME_EXTENTS property and passes the frame widths it holds to a
 * callback. The constructor looks up the property's atom over Qt's X connection and installs the
 * watch as a native event filter only when that works; the destructor removes it under the same
 * nonzero-atom test. Each property notification for the watched window is answered by reading the
 * property back and queuing the callback on the window's thread. The filter never consumes an
 * event.
 */
#include "platform/qt/frameextents.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

namespace brevund {

namespace {

xcb_connection_t* xConnection()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Null when the application is not a QGuiApplication or has no X connection; the watch then
    // stays inactive.
    auto* x = application == nullptr ? nullptr : application->nativeInterface<QNativeInterface::QX11Application>();
    return x == nullptr ? nullptr : x->connection();
}

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

constexpr const char* extentsName = "_NET_FRAME_EXTENTS";

}  // namespace

FrameExtentsWatch::FrameExtentsWatch(QWidget& window, std::function<void(QMargins)> changed)
    : window_(window), changed_(std::move(changed))
{
    xcb_connection_t* connection = xConnection();
    if (connection == nullptr)
        return;
    // A blocking round trip; only_if_exists is 0, so the server creates the atom if it does not
    // exist yet.
    const ReplyPointer<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(extentsName)),
                                              extentsName),
                              nullptr),
        &std::free);
    if (atom == nullptr)
        return;
    extentsAtom_ = atom->atom;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameExtentsWatch::~FrameExtentsWatch()
{
    if (extentsAtom_ != 0 && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FrameExtentsWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Ignored until the native window exists, since winId() on an uncreated widget would create
    // it.
    if (eventType != "xcb_generic_event_t" || !window_.testAttribute(Qt::WA_WState_Created))
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit of response_type marks events sent by another client; masking with 0x7f accepts
    // those too.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notice->atom != extentsAtom_ || notice->window != window_.winId())
        return false;
    // Four cardinals: left, right, top, bottom.
    xcb_connection_t* connection = xConnection();
    const ReplyPointer<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, notice->window, extentsAtom_, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    // 16 bytes means exactly four 32-bit values; a removed, shorter or differently typed property
    // is skipped.
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return false;
    const auto* extents = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The property lists left, right, top, bottom, but QMargins takes left, top, right, bottom,
    // hence indices 0, 2, 1, 3.
    const QMargins frame(static_cast<int>(extents[0]), static_cast<int>(extents[2]), static_cast<int>(extents[1]),
                         static_cast<int>(extents[3]));
    // The callback is copied into the queued call, so it runs later on the window's thread, after
    // the filter has returned.
    QMetaObject::invokeMethod(&window_, [changed = changed_, frame] { changed(frame); }, Qt::QueuedConnection);
    return false;
}

}  // namespace brevund
