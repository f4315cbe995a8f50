/*
 * Gives X11 window managers the hints a widget window needs: whether it has a taskbar and pager
 * entry, a dock or frameless type when kept below or above, a place on every workspace, no demand
 * for attention, an input region, and word of the desktop being shown. Each call checks that Qt
 * runs on the xcb platform and goes through Qt's own connection, queuing requests and flushing
 * them before it returns. Atoms are interned in one batch per connection and kept. On other
 * platforms the calls do nothing, taskbarFlags alone choosing between Tool and Window.
 * QtWindowSystem's methods only forward to these functions.
 */
#include "system/WindowHints.h"

#include <utility>

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// Any Unix but macOS builds the X11 code; onX11 still tells at each call whether the running
// platform really is X11.
#define NERITH_X11 1
#include <algorithm>
#include <array>
#include <cstring>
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

// Null without a GUI application or when Qt's native interface offers no X11 application, so every
// caller returns early.
xcb_connection_t *x11Connection() {
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Owns a reply that xcb allocated; std::free releases it. It is null when the request failed.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The atoms spoken of here. They are asked for together the first time one is wanted, and
// kept: one round trip to the X server at start instead of one for each, and none for each
// event.
constexpr const char *kAtomNames[] = {
    "_NET_WM_STATE",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_STATE_STICKY",
    "_NET_WM_STATE_DEMANDS_ATTENTION",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_DESKTOP",
    "_NET_SHOWING_DESKTOP",
};

// A name from kAtomNames comes from the kept batch; any other name costs a round trip of its own
// and is not kept. A failed intern gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    constexpr std::size_t kCount = std::size(kAtomNames);
    // Only the interface thread speaks to the X server here.
    static xcb_connection_t *internedFor = nullptr;
    static std::array<xcb_atom_t, kCount> atoms{};
    // The first call, or a new connection, interns again, as atoms belong to a server. Every
    // request goes out before any reply is awaited, so the whole batch costs one round trip.
    if (internedFor != c) {
        std::array<xcb_intern_atom_cookie_t, kCount> cookies{};
        for (std::size_t i = 0; i < kCount; ++i)
            cookies[i] = xcb_intern_atom(c, 0, uint16_t(qstrlen(kAtomNames[i])), kAtomNames[i]);
        for (std::size_t i = 0; i < kCount; ++i) {
            const Reply<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(c, cookies[i], nullptr), &std::free);
            atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        internedFor = c;
    }
    const auto *known = std::find_if(std::begin(kAtomNames), std::end(kAtomNames),
                                     [name](const char *n) { return std::strcmp(n, name) == 0; });
    if (known != std::end(kAtomNames))
        return atoms[std::size_t(known - std::begin(kAtomNames))];
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The root of the setup's first screen.
xcb_window_t rootOf(xcb_connection_t *c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// A failed query counts as unmapped; an unviewable window, mapped under an unmapped parent, counts
// as mapped.
bool isMapped(xcb_connection_t *c, xcb_window_t w) {
    const Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &std::free);
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

// Reads up to 1024 atoms; empty when the property is missing or not 32-bit ATOM data. The value
// length is in bytes, hence the division by the atom's size.
QList<xcb_atom_t> atomList(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property) {
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_ATOM, 0, 1024),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    return QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) /
                                                int(sizeof(xcb_atom_t)));
}

// Asks for a property of the window manager's: a mapped window asks it by a message to the root,
// an unmapped one holds the value in its own property, which the window manager reads on map.
void request(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property,
             std::array<uint32_t, 4> data) {
    // Sent to the root with the substructure masks, which is where the window manager listens; the
    // event names the window it is about.
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = property;
    // The request's four 32-bit words; the fifth stays zero.
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(c, 0, rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

// The source indication of an ordinary application, as opposed to a pager.
constexpr uint32_t kSourceApplication = 1;

// Adds or removes states of _NET_WM_STATE. A mapped window asks the window manager; an unmapped
// one holds them in its own property, which the window manager reads when it maps the window
// (and which Qt keeps when it sets its own states there).
void changeStates(xcb_connection_t *c, xcb_window_t w, bool mapped, bool add,
                  std::initializer_list<const char *> names) {
    const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    QList<xcb_atom_t> states;
    for (const char *name : names)
        states.append(atom(c, name));
    if (mapped) {
        // The message has room for two states; with a single name, states.value gives 0 for the
        // second.
        constexpr uint32_t kRemove = 0, kAdd = 1;
        request(c, w, netWmState,
                {add ? kAdd : kRemove, states.value(0), states.value(1), kSourceApplication});
    } else {
        // Removing each state before appending it keeps it there once even if already held, and
        // leaves every other state, Qt's among them, as it was.
        QList<xcb_atom_t> held = atomList(c, w, netWmState);
        for (xcb_atom_t state : states) {
            held.removeAll(state);
            if (add)
                held.append(state);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmState, XCB_ATOM_ATOM, 32,
                            uint32_t(held.size()), held.constData());
    }
    // Both branches only queue requests; the flush sends them now rather than at Qt's next flush.
    xcb_flush(c);
}

// False under Wayland or offscreen, even in a Unix build.
bool onX11() {
    return QGuiApplication::platformName() == u"xcb";
}

// The running window manager's name, as it gives it on its check window.
QByteArray windowManagerName(xcb_connection_t *c) {
    // Reads up to 256 32-bit units; empty when the read fails or the property has another type.
    const auto property = [c](xcb_window_t w, xcb_atom_t name, xcb_atom_t type) {
        const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 256), nullptr),
            &std::free);
        if (!reply || reply->type != type)
            return QByteArray();
        return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    };
    const QByteArray check =
        property(rootOf(c), atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    // The check property holds exactly one window id; anything else, such as no compliant window
    // manager or a failed read, gives an empty name.
    if (check.size() != sizeof(xcb_window_t))
        return {};
    xcb_window_t wm = XCB_WINDOW_NONE;
    std::memcpy(&wm, check.constData(), sizeof wm);
    return property(wm, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"));
}

// The window managers that stack a dock by its below and above states and leave it where its
// client puts it. Others raise a dock kept below into the ordinary band.
bool stacksDocksByState(const QByteArray &windowManager) {
    // Matched by prefix: "GNOME Shell 45" matches, "xfwm4" in lower case does not.
    static const QByteArrayList kNames = {"Xfwm4", "Mutter", "GNOME Shell"};
    return std::any_of(kNames.begin(), kNames.end(),
                       [&](const QByteArray &name) { return windowManager.startsWith(name); });
}

} // namespace

Qt::WindowFlags taskbarFlags(bool entry) {
    // On X11 the window is always a Window and the entry is set by state (setTaskbarEntry);
    // elsewhere Qt::Tool is what keeps it off the taskbar.
    return entry || onX11() ? Qt::Window : Qt::Tool;
}

void setTaskbarEntry(QWindow &window, bool entry) {
    xcb_connection_t *c = onX11() ? x11Connection() : nullptr;
    if (!c)
        return;
    // winId makes the native window if it has none, so an unshown window gets the states in its
    // property.
    const auto w = xcb_window_t(window.winId());
    // No entry means adding skip-taskbar and skip-pager; an entry means removing both.
    changeStates(c, w, isMapped(c, w), !entry,
                 {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

void setWidgetWindowType(QWindow &window, bool belowOrAbove, bool taskbarEntry) {
    xcb_connection_t *c = onX11() ? x11Connection() : nullptr;
    if (!c)
        return;
    // A dock only for a window kept below or above, without a taskbar entry, under a listed
    // manager: kept below under Xfwm4 without an entry gives a dock, the same under another
    // manager the override and normal types.
    const bool dock = belowOrAbove && !taskbarEntry && stacksDocksByState(windowManagerName(c));
    const auto w = xcb_window_t(window.winId());
    const xcb_atom_t windowType = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dockType = atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    const bool isDock = atomList(c, w, windowType).contains(dockType);
    // Nothing is written when the type already agrees, so repeated calls leave the property alone.
    if (dock == isDock)
        return;
    // Qt's own types for a frameless window: the override keeps a decorating manager's frame off.
    const QList<xcb_atom_t> types =
        dock ? QList<xcb_atom_t>{dockType}
             : QList<xcb_atom_t>{atom(c, "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE"),
                                 atom(c, "_NET_WM_WINDOW_TYPE_NORMAL")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, windowType, XCB_ATOM_ATOM, 32,
                        uint32_t(types.size()), types.constData());
    xcb_flush(c);
}

void showOnAllWorkspaces(QWindow &window) {
    xcb_connection_t *c = onX11() ? x11Connection() : nullptr;
    if (!c)
        return;
    // EWMH's desktop value for every desktop.
    constexpr uint32_t kAllWorkspaces = 0xFFFFFFFF;
    const auto w = xcb_window_t(window.winId());
    const xcb_atom_t netWmDesktop = atom(c, "_NET_WM_DESKTOP");
    const bool mapped = isMapped(c, w);
    // Mapped, the message carries the desktop and the source; unmapped, the property holds the
    // desktop for the manager to read on map. Neither is flushed here: changeStates below flushes
    // both.
    if (mapped)
        request(c, w, netWmDesktop, {kAllWorkspaces, kSourceApplication, 0, 0});
    else
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmDesktop, XCB_ATOM_CARDINAL, 32, 1,
                            &kAllWorkspaces);
    // Window managers that keep workspaces by the older state read this one instead.
    changeStates(c, w, mapped, true, {"_NET_WM_STATE_STICKY"});
}

// Fed the window's native events; acts only on a new value of this window's _NET_WM_STATE.
void refuseAttention(QWindow &window, const QByteArray &eventType, const void *message) {
    xcb_connection_t *c = eventType == "xcb_generic_event_t" ? x11Connection() : nullptr;
    if (!c)
        return;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks an event sent by another client; masking it lets such events count too.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return;
    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    const auto w = xcb_window_t(window.winId());
    if (notify->window != w || notify->state != XCB_PROPERTY_NEW_VALUE ||
        notify->atom != atom(c, "_NET_WM_STATE"))
        return;
    // The states change many times over as a window is set up and mapped, each change with an
    // event of its own: they are read once the events at hand are handled, not once for each.
    static constexpr char kPending[] = "nerithAttentionPending";
    // The flag lives on the window, so each window coalesces on its own: the first change queues
    // one read, and later ones before it runs are dropped.
    if (window.property(kPending).toBool())
        return;
    window.setProperty(kPending, true);
    QMetaObject::invokeMethod(
        &window,
        [&window, c, w] {
            window.setProperty(kPending, false);
            const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
            // Removing the state only when present means the property change this removal causes
            // finds nothing on its next read, and the round ends.
            if (atomList(c, w, netWmState).contains(atom(c, "_NET_WM_STATE_DEMANDS_ATTENTION")))
                changeStates(c, w, isMapped(c, w), false, {"_NET_WM_STATE_DEMANDS_ATTENTION"});
        },
        Qt::QueuedConnection);
}

// The filter is installed only when an X11 connection exists.
ShowingDesktopWatch::ShowingDesktopWatch(std::function<void(bool)> onChange)
    : onChange_(std::move(onChange)) {
    xcb_connection_t *c = onX11() ? x11Connection() : nullptr;
    if (!c)
        return;
    property_ = atom(c, "_NET_SHOWING_DESKTOP");
    // Qt listens to the root window's properties already; adding to its mask, not replacing it,
    // keeps that so.
    const xcb_window_t root = rootOf(c);
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr),
        &std::free);
    const uint32_t mask =
        (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ShowingDesktopWatch::~ShowingDesktopWatch() {
    if (property_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Returns false for every event so Qt still handles it, and reads the property anew rather than
// trusting the event.
bool ShowingDesktopWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    xcb_connection_t *c = eventType == "xcb_generic_event_t" ? x11Connection() : nullptr;
    if (!c)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (notify->atom != property_ || notify->window != rootOf(c))
        return false;
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, notify->window, property_, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    // A deleted property or one of another format counts as not showing; a value of 1 counts as
    // showing.
    const bool showing = reply && reply->format == 32 &&
                         xcb_get_property_value_length(reply.get()) >= 4 &&
                         *static_cast<const uint32_t *>(xcb_get_property_value(reply.get())) != 0;
    // Runs on each new value or deletion, even one that repeats the last state.
    onChange_(showing);
    return false;
}

bool setInputRegion(QWindow &window, const QRegion &region) {
    xcb_connection_t *c = onX11() ? x11Connection() : nullptr;
    if (!c)
        return false;
    // The region is in device-independent pixels; at a ratio of 1.5 a 10×10 rectangle becomes
    // 15×15 native pixels.
    const qreal scale = window.devicePixelRatio();
    const QRegion native = QTransform::fromScale(scale, scale).map(region);
    QList<xcb_rectangle_t> rects;
    for (const QRect &r : native) {
        rects.append({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    }
    // Replaces the input shape: clicks outside these rectangles pass to whatever lies below.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         xcb_window_t(window.winId()), 0, 0, uint32_t(rects.size()),
                         rects.constData());
    xcb_flush(c);
    // True tells the caller the region took effect; false where none could be set, which the
    // caller must do without.
    return true;
}

#else

// Without X11, Qt::Tool keeps a window off the taskbar.
Qt::WindowFlags taskbarFlags(bool entry) {
    return entry ? Qt::Window : Qt::Tool;
}

// No window-manager hints to give on these platforms.
void setTaskbarEntry(QWindow &, bool) {}

void setWidgetWindowType(QWindow &, bool, bool) {}

void showOnAllWorkspaces(QWindow &) {}

void refuseAttention(QWindow &, const QByteArray &, const void *) {}

ShowingDesktopWatch::ShowingDesktopWatch(std::function<void(bool)> onChange)
    : onChange_(std::move(onChange)) {}

ShowingDesktopWatch::~ShowingDesktopWatch() = default;

// Never consumes an event.
bool ShowingDesktopWatch::nativeEventFilter(const QByteArray &, void *, qintptr *) {
    return false;
}

bool setInputRegion(QWindow &, const QRegion &) {
#ifdef Q_OS_WIN
    return true; // a layered window lets clicks on its transparent pixels through
#else
    // No input region on other platforms: clicks are taken over the whole window.
    return false;
#endif
}

#endif

} // namespace nerith::platform

namespace nerith {

// Each QtWindowSystem method only forwards to the platform function of the same name.
Qt::WindowFlags QtWindowSystem::taskbarFlags(bool entry) {
    return platform::taskbarFlags(entry);
}

void QtWindowSystem::setTaskbarEntry(QWindow &window, bool entry) {
    platform::setTaskbarEntry(window, entry);
}

void QtWindowSystem::setWidgetWindowType(QWindow &window, bool belowOrAbove, bool taskbarEntry) {
    platform::setWidgetWindowType(window, belowOrAbove, taskbarEntry);
}

void QtWindowSystem::showOnAllWorkspaces(QWindow &window) {
    platform::showOnAllWorkspaces(window);
}

void QtWindowSystem::refuseAttention(QWindow &window, const QByteArray &eventType,
                                     const void *message) {
    platform::refuseAttention(window, eventType, message);
}

// The caller owns the watch, which listens for as long as it lives.
std::unique_ptr<QAbstractNativeEventFilter>
QtWindowSystem::watchShowingDesktop(std::function<void(bool showing)> onChange) {
    return std::make_unique<platform::ShowingDesktopWatch>(std::move(onChange));
}

bool QtWindowSystem::setInputRegion(QWindow &window, const QRegion &region) {
    return platform::setInputRegion(window, region);
}

} // namespace nerith
