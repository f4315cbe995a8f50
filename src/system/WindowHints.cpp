#include "system/WindowHints.h"

#include <QGuiApplication>
#include <QWindow>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#define NERITH_X11 1
#include <memory>

#include <QList>
#include <QRegion>
#include <QTransform>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#endif

namespace nerith::platform {

#ifdef NERITH_X11

namespace {

xcb_connection_t *x11Connection() {
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t *c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

bool isMapped(xcb_connection_t *c, xcb_window_t w) {
    const Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &std::free);
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

// Adds or removes states of _NET_WM_STATE. A mapped window asks the window manager; an unmapped
// one holds them in its own property, which the window manager reads when it maps the window
// (and which Qt keeps when it sets its own states there).
void changeStates(QWindow &window, bool add, std::initializer_list<const char *> names) {
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    const auto w = xcb_window_t(window.winId());
    const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    QList<xcb_atom_t> states;
    for (const char *name : names)
        states.append(atom(c, name));
    if (isMapped(c, w)) {
        constexpr uint32_t kRemove = 0, kAdd = 1, kSourceApplication = 1;
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = netWmState;
        event.data.data32[0] = add ? kAdd : kRemove;
        event.data.data32[1] = states.value(0);
        event.data.data32[2] = states.value(1);
        event.data.data32[3] = kSourceApplication;
        xcb_send_event(c, 0, rootOf(c),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    } else {
        const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, netWmState, XCB_ATOM_ATOM, 0, 1024),
                                   nullptr),
            &std::free);
        QList<xcb_atom_t> held;
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *atoms =
                static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
            held = QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) /
                                                        int(sizeof(xcb_atom_t)));
        }
        for (xcb_atom_t state : states) {
            held.removeAll(state);
            if (add)
                held.append(state);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmState, XCB_ATOM_ATOM, 32,
                            uint32_t(held.size()), held.constData());
    }
    xcb_flush(c);
}

bool onX11() {
    return QGuiApplication::platformName() == u"xcb";
}

} // namespace

Qt::WindowFlags taskbarFlags(bool entry) {
    return entry || onX11() ? Qt::Window : Qt::Tool;
}

void setTaskbarEntry(QWindow &window, bool entry) {
    if (onX11())
        changeStates(window, !entry, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

bool setInputRegion(QWindow &window, const QRegion &region) {
    xcb_connection_t *c = onX11() ? x11Connection() : nullptr;
    if (!c)
        return false;
    const qreal scale = window.devicePixelRatio();
    const QRegion native = QTransform::fromScale(scale, scale).map(region);
    QList<xcb_rectangle_t> rects;
    for (const QRect &r : native) {
        rects.append({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    }
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         xcb_window_t(window.winId()), 0, 0, uint32_t(rects.size()),
                         rects.constData());
    xcb_flush(c);
    return true;
}

#else

Qt::WindowFlags taskbarFlags(bool entry) {
    return entry ? Qt::Window : Qt::Tool;
}

void setTaskbarEntry(QWindow &, bool) {}

bool setInputRegion(QWindow &, const QRegion &) {
#ifdef Q_OS_WIN
    return true; // a layered window lets clicks on its transparent pixels through
#else
    return false;
#endif
}

#endif

} // namespace nerith::platform
