/*
 * Keeps the program's side of the X CLIPBOARD selection: text set here is held as UTF-8 and
 * offered to other clients, and text read here is fetched from whichever client owns the
 * selection. SetText claims ownership for the owner window. The message loop must pass its
 * SelectionClear and SelectionRequest events to HandleEvent, so that loss of ownership is noticed
 * and requests are answered through Answer. Text returns the local copy while owned; otherwise it
 * asks the owner to convert to UTF8_STRING into a property on the owner window and waits up to one
 * second for the reply, leaving other events queued.
 */
#include "platform/x11/X11Clipboard.h"

#include "platform/base/Utf8.h"
#include "platform/x11/X11PropertyData.h"

#include <X11/Xatom.h>
#include <chrono>
#include <poll.h>

CX11Clipboard::CX11Clipboard(Display* display, Window owner)
    : m_display(display), m_owner(owner), m_clipboard(XInternAtom(display, "CLIPBOARD", False)),
      m_targets(XInternAtom(display, "TARGETS", False)),
      m_utf8(XInternAtom(display, "UTF8_STRING", False)),
      m_property(XInternAtom(display, "VISTREL_CLIPBOARD", False)) {}

void CX11Clipboard::SetText(const WString& text) {
    m_text = WideToUtf8(text);
    XSetSelectionOwner(m_display, m_clipboard, m_owner, CurrentTime);
    // Ownership is read back because XSetSelectionOwner reports no failure; if the claim did not
    // take, Text asks the real owner instead of returning the local copy.
    m_owned = XGetSelectionOwner(m_display, m_clipboard) == m_owner;
    XFlush(m_display);
}

WString CX11Clipboard::Text() {
    if (m_owned) {
        return Utf8ToWide(m_text);
    }
    if (XGetSelectionOwner(m_display, m_clipboard) == None) {
        return {};
    }
    // Clearing the property first keeps a stale answer from an earlier, timed-out request from
    // being read as this one's.
    XDeleteProperty(m_display, m_owner, m_property);
    XConvertSelection(m_display, m_clipboard, m_utf8, m_property, m_owner, CurrentTime);
    XFlush(m_display);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    XEvent event;
    // Other events stay queued for the message loop; only the answer is taken here.
    while (!XCheckTypedWindowEvent(m_display, m_owner, SelectionNotify, &event)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The cast truncates, so less than one millisecond left counts as expired.
        if (left.count() <= 0) {
            return {};
        }
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        poll(&fd, 1, int(left.count()));
        // poll only shows that bytes are waiting; this reads them into Xlib's queue so the next
        // XCheckTypedWindowEvent can find the reply.
        XEventsQueued(m_display, QueuedAfterReading);
    }
    // A None property is the owner's refusal to convert.
    if (event.xselection.property == None) {
        return {};
    }
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    WString text;
    // The length is counted in 32-bit units, so up to 64 MiB is read, and True deletes the
    // property once it is read.
    if (XGetWindowProperty(m_display, m_owner, m_property, 0, 1 << 24, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success) {
        text = SelectionText({type, format, count, data}, m_utf8);
    }
    if (data) {
        XFree(data);
    }
    return text;
}

bool CX11Clipboard::HandleEvent(const XEvent& event) {
    if (event.type == SelectionClear && event.xselectionclear.selection == m_clipboard) {
        m_owned = false;
        return true;
    }
    if (event.type == SelectionRequest && event.xselectionrequest.owner == m_owner) {
        Answer(event.xselectionrequest);
        return true;
    }
    return false;
}

void CX11Clipboard::Answer(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Old clients leave the property out; they get the answer in the target's name.
    const Atom property = request.property == None ? request.target : request.property;
    // Data is served only while owned; in every other case the property stays None, which tells
    // the requestor the conversion failed.
    reply.property = None;
    if (m_owned && request.target == m_targets) {
        const Atom offered[] = {m_targets, m_utf8, XA_STRING};
        XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 3);
        reply.property = property;
    } else if (m_owned && (request.target == m_utf8 || request.target == XA_STRING)) {
        std::string bytes = m_text;
        if (request.target == XA_STRING) {
            bytes.clear();
            // STRING is Latin-1: code points below 256 pass as single bytes and the rest become
            // '?', so "é€" goes out as 0xE9 followed by '?'.
            for (wchar_t c : Utf8ToWide(m_text)) {
                bytes.push_back(c < 256 ? char(c) : '?');
            }
        }
        XChangeProperty(m_display, request.requestor, property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
        reply.property = property;
    }
    XSendEvent(m_display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(m_display);
}
