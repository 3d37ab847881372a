/*
 * Implements the view: the child window that holds a dialog's header, body and footer, each a root
 * element loaded from the layer XML. It handles painting, mouse input, cursors, tooltips and
 * notifications, and passes them to elements through SendElementMessage. Painting goes into a back
 * buffer created at WM_SIZE; only the accumulated invalid region is redrawn unless a full repaint
 * was asked, and then the whole buffer is copied out. Hover and pushed elements are kept as
 * registry handles and looked up again after any call that may destroy them. Control messages are
 * reflected back to the sending child, and notifications and commands go on to the parent dialog.
 */
#include "bkwin/dialog/BkDialogView.h"

#include "bkwin/dialog/BkWinManager.h"
#include "bkwin/elements/BkDialogFile.h"
#include "bkwin/elements/BkEdit.h"
#include "bkwin/elements/BkElementNotify.h"
#include "bkwin/elements/BkElementRegistry.h"
#include "bkwin/elements/BkInvalidateNotify.h"
#include "bkwin/elements/BkRealWnd.h"
#include "bkwin/elements/BkRichText.h"
#include "bkwin/elements/BkTabCtrl.h"
#include "bkwin/resources/BkFontPool.h"
#include "bkwin/resources/BkValueParsers.h"
#include "bkwin/resources/BkXmlDepth.h"
#include "platform/base/Utf8.h"
#include "platform/controls/Tooltip.h"
#include "platform/core/DialogMessage.h"
#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Paint.h"
#include "platform/core/Window.h"
#include "platform/draw/Gdi.h"
#include "platform/shell/ShellExecute.h"

#include <tinyxml.h>

#include <cstdio>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace {

const WString kViewClass = L"BkDialogView";

// Used to keep header buttons and links from starting a window drag.
bool IsButtonLike(const CBkWindow& element) {
    return element.IsTag("button") || element.IsTag("imgbtn") || element.IsTag("link");
}

// The containers whose children may be replaced by loaded XML: a tab control's children are
// its pages, which only it makes.
bool TakesLoadedChildren(const CBkWindow& element) {
    return element.IsTag(CBkDialog::kTag) || element.IsTag(CBkPanel::kTag) ||
           element.IsTag(CBkTab::kTag) || element.IsTag(CBkDialogFile::kTag);
}

// The real window an element hands the cursor to: a realwnd's hosted window or an edit box's
// edit window; null for other elements and when there is no such window.
HWND RealWindowOf(CBkWindow& element) {
    if (element.IsTag(CBkRealWnd::kTag)) {
        return static_cast<CBkRealWnd&>(element).RealWindow();
    }
    if (element.IsTag(CBkEdit::kTag)) {
        return static_cast<CBkEdit&>(element).RealWindow();
    }
    return nullptr;
}

CBkWindow* LookupElement(std::uint32_t handle) {
    // Handle 0 means none; a null result is treated as an element that no longer exists.
    return handle ? ElementRegistry::Instance().Lookup(handle) : nullptr;
}

// Sends the reflected message to the control; false when there is none.
bool Reflect(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!IsWindow(control)) {
        return false;
    }
    // Adding OCM_BASE lets the control tell a reflected message from one sent to it directly.
    result = SendMessage(control, msg + OCM_BASE, wParam, lParam);
    return true;
}

} // namespace

CBkDialogView::CBkDialogView()
    : m_sections{{{"header", "0,0,-0,%d"}, {"body", "0,0,-0,-0"}, {"footer", "0,-%d,-0,-0"}}} {}

CBkDialogView::~CBkDialogView() {
    if (IsWindow(m_hwnd)) {
        // As in the host, the user data is cleared first so the destruction's messages do not
        // reach a view being taken apart.
        SetWindowLongPtr(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
    DestroySections();
}

template <class Visit> CBkWindow* CBkDialogView::WalkSections(Sections which, Visit visit) {
    for (SectionSlot& section : m_sections) {
        if (which == Sections::Loaded && !section.loaded) {
            continue;
        }
        // Visitors that return nothing see every section. Visitors that return a pointer stop the
        // walk at their first non-null answer, which becomes the result.
        if constexpr (std::is_void_v<std::invoke_result_t<Visit&, SectionSlot&>>) {
            visit(section);
        } else if (CBkWindow* found = visit(section)) {
            return found;
        }
    }
    return nullptr;
}

void CBkDialogView::DestroySections() {
    WalkSections(Sections::All, [](SectionSlot& section) {
        SendElementMessage(&section.element, WM_DESTROY, 0, 0);
        section.loaded = false;
    });
}

bool CBkDialogView::LoadLayer(const std::string& xml) {
    // Everything is reset before parsing, so a failed load leaves no sections and a default popup
    // layer.
    m_layerLoaded = false;
    m_layer = BkLayerAttributes{};
    m_layer.windowStyle = WS_POPUP | WS_SYSMENU;
    DestroySections();

    TiXmlDocument document;
    const bool parsed = ParseXmlWithinDepth(xml, kMaxXmlDepth, document);
    const TiXmlElement* root = document.RootElement();
    // The root element must be <layer>. Anything else fails the whole load.
    if (!parsed || !root || root->ValueStr() != "layer") {
        InvalidateAll();
        return false;
    }
    m_layer = ReadLayerAttributes(*root);

    WalkSections(Sections::All, [root](SectionSlot& section) {
        const TiXmlElement* element = root->FirstChildElement(section.tag);
        // A section missing from the XML stays unloaded; DestroySections has already cleared it.
        if (!element) {
            return;
        }
        section.element.LoadXml(*element);
        section.loaded = true;
        const char* height = element->Attribute("height");
        char pos[48];
        // A missing height gives 0.
        std::snprintf(pos, sizeof pos, section.posFormat, height ? ParseInt(height) : 0);
        section.element.ApplyAttribute("pos", pos, true);
    });

    m_layerLoaded = true;
    if (IsWindow(m_hwnd)) {
        InvalidateAll();
        // On a reload the old elements are gone, so the hover and pushed handles are dropped.
        m_hoverHandle = m_pushedHandle = 0;
    }
    return true;
}

HWND CBkDialogView::Create(HWND dialog, SIZE size) {
    // Registering again fails harmlessly once the class exists.
    RegisterWindowClass(kViewClass, &CBkDialogView::WindowProc,
                        CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, IDC_ARROW);
    m_hwnd =
        CreateWindowEx(0, kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, 0,
                       0, size.cx, size.cy, dialog, VIEW_CTRL_ID, this);
    if (!m_hwnd) {
        return nullptr;
    }
    // Every section, loaded or not, gets the view as its host window.
    WalkSections(Sections::All,
                 [this](SectionSlot& section) { section.element.SetHostWindow(m_hwnd); });

    RegisterTooltipClass();
    // One tool covers the whole view, and its text comes by callback. SetTip later replaces that
    // text with the tip of the hovered element.
    m_tooltip = CreateWindowEx(0, TOOLTIPS_CLASS, L"", 0, 0, 0, 0, 0, m_hwnd, 0, nullptr);
    if (m_tooltip) {
        TOOLINFO tool;
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = dialog;
        tool.uId = UINT_PTR(m_hwnd);
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessage(m_tooltip, TTM_ADDTOOLW, 0, LPARAM(&tool));
        SendMessage(m_tooltip, TTM_ACTIVATE, 1, 0);
    }
    return m_hwnd;
}

HWND CBkDialogView::Dialog() const {
    return GetParent(m_hwnd);
}

void CBkDialogView::ShowRealWindows(bool show) {
    WalkSections(Sections::Loaded,
                 [show](SectionSlot& section) { section.element.ShowRealWindows(show); });
}

bool CBkDialogView::PreTranslateMessage(MSG& msg) {
    // IsDialogMessage gives the view's child controls keyboard navigation such as Tab.
    return IsWindow(m_hwnd) && IsDialogMessage(m_hwnd, &msg);
}

LRESULT CBkDialogView::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        SetWindowLongPtr(hwnd, GWLP_USERDATA, LPARAM(create->lpCreateParams));
    }
    auto* view = reinterpret_cast<CBkDialogView*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!view) {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    if (msg == WM_NCDESTROY) {
        // The view's fields stop referring to the destroyed window and its tooltip, and the mouse
        // flags start clear.
        view->m_hwnd = nullptr;
        view->m_tooltip = nullptr;
        view->m_capturing = false;
        view->m_trackingMouse = false;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    return view->HandleMessage(msg, wParam, lParam);
}

LRESULT CBkDialogView::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Relaying mouse messages lets the tooltip decide when to show and hide.
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && m_tooltip) {
        MSG relayed;
        relayed.hwnd = m_hwnd;
        relayed.message = msg;
        relayed.wParam = wParam;
        relayed.lParam = lParam;
        SendMessage(m_tooltip, TTM_RELAYEVENT, 0, LPARAM(&relayed));
    }
    switch (msg) {
    case WM_SIZE:
        OnSize(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(m_hwnd, &ps);
        RenderAndCopy(ps.hdc);
        EndPaint(m_hwnd, &ps);
        return 0;
    }
    case WM_PRINT:
        // WM_PRINT supplies its device context in wParam.
        RenderAndCopy(HDC(wParam));
        return 0;
    case WM_ERASEBKGND:
        // The back buffer covers every pixel, so erasing would only add flicker.
        return 1;
    case WM_DESTROY:
        m_backBuffer.Reset();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, lParam);
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case WM_LBUTTONDOWN:
        OnLeftButtonDown(wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        OnLeftButtonUp(wParam, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLeftButtonDoubleClick(lParam);
        return 0;
    case WM_SETCURSOR:
        return OnSetCursor(wParam, lParam);
    case WM_MOUSEWHEEL:
        OnMouseWheel(wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(HWND(lParam));
        return 0;
    case WM_NOTIFY:
        return OnNotify(wParam, lParam);
    case WM_COMMAND:
        // The control sees its notification first; the dialog's answer is returned.
        ReflectCommand(wParam, lParam);
        return SendMessage(Dialog(), msg, wParam, lParam);
    case WM_VSCROLL:
    case WM_HSCROLL:
        return SendMessage(Dialog(), msg, wParam, lParam);
    default:
        break;
    }
    LRESULT result = 0;
    if (ReflectToSender(msg, wParam, lParam, result)) {
        return result;
    }
    // Anything not reflected gets the default handling.
    return DefWindowProc(m_hwnd, msg, wParam, lParam);
}

bool CBkDialogView::ReflectToSender(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg >= WM_CTLCOLORFIRST && msg <= WM_CTLCOLORLAST) {
        // A colour message the control leaves at zero gets the default colours.
        return Reflect(HWND(lParam), msg, wParam, lParam, result) && result != 0;
    }
    if (msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM) {
        return Reflect(HWND(lParam), msg, wParam, lParam, result);
    }
    // Only the create and destroy codes carry the child window in lParam; the mouse codes carry a
    // point.
    if (msg == WM_PARENTNOTIFY && (LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY)) {
        return Reflect(HWND(lParam), msg, wParam, lParam, result);
    }
    return ReflectOwnerDraw(msg, wParam, lParam, result);
}

bool CBkDialogView::ReflectOwnerDraw(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // A menu's items (control id 0) are not a child control's.
    if (wParam == 0 || !lParam) {
        return false;
    }
    switch (msg) {
    case WM_DRAWITEM:
        return Reflect(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem, msg, wParam,
                       lParam, result);
    case WM_MEASUREITEM:
        // The measure record has no window handle, so the control is found by its id among the
        // view's children.
        return Reflect(
            GetDlgItem(m_hwnd, int(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID)), msg,
            wParam, lParam, result);
    case WM_COMPAREITEM:
        return Reflect(reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->hwndItem, msg, wParam,
                       lParam, result);
    case WM_DELETEITEM:
        return Reflect(reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->hwndItem, msg, wParam,
                       lParam, result);
    default:
        return false;
    }
}

void CBkDialogView::ReflectCommand(WPARAM wParam, LPARAM lParam) {
    // A control's notification also goes back to the control, so an element that owns the
    // control (an edit box) follows its changes; the dialog still receives it.
    const HWND control = HWND(lParam);
    if (control && GetParent(control) == m_hwnd) {
        LRESULT ignored = 0;
        Reflect(control, WM_COMMAND, wParam, lParam, ignored);
    }
}

void CBkDialogView::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    // The wheel goes to the hovered element, not to a focused one.
    if (CBkWindow* hovered = LookupElement(m_hoverHandle); hovered && !hovered->IsDisabledDeep()) {
        SendElementMessage(hovered, WM_MOUSEWHEEL, wParam, lParam);
    }
}

void CBkDialogView::OnCaptureChanged(HWND newHolder) {
    // Another window (an element's pop-up list) took the mouse: the release will not come here.
    if (!m_capturing || newHolder == m_hwnd) {
        return;
    }
    m_capturing = false;
    // Clearing the pushed handle means the later button release finds nothing to click.
    if (CBkWindow* pushed = LookupElement(std::exchange(m_pushedHandle, 0))) {
        pushed->ModifyState(0, STATE_PUSHED);
    }
}

void CBkDialogView::OnSize(int width, int height) {
    m_backBuffer.Reset();
    m_size = {width, height};
    // With zero width there is no buffer, and RenderAndCopy draws nothing.
    if (width == 0) {
        return;
    }
    m_backBuffer.Reset(CreateCompatibleBitmap(nullptr, width, height));
    {
        CMemoryDC dc;
        SelectObject(dc, m_backBuffer.Get());
        // A new buffer starts black until the first render.
        PatBlt(dc, 0, 0, width, height, BLACKNESS);
    }
    LayoutSections({0, 0, width, height});
}

// Header and footer are placed before the body, whose position depends on them. For example, with
// a client of 800 x 600, a header that comes out 40 high and a 30-high footer: the footer is
// placed at y 570, and the body gets y 40 and height 530.
void CBkDialogView::LayoutSections(const RECT& client) {
    WINDOWPOS pos;
    pos.x = client.left;
    pos.y = client.top;
    pos.cx = client.Width();
    pos.cy = client.Height();
    LONG headerBottom = 0;
    LONG footerHeight = 0;
    if (SectionSlot& header = Slot(BkSection::Header); header.loaded) {
        // The header gets the whole client area, and its own pos attribute decides its bottom.
        SendElementMessage(&header.element, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
        headerBottom = header.element.rect.bottom;
    }
    if (SectionSlot& footer = Slot(BkSection::Footer); footer.loaded) {
        // The footer is first given the whole area to learn its height, then moved to the bottom
        // with that height.
        SendElementMessage(&footer.element, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
        footerHeight = footer.element.rect.Height();
        WINDOWPOS bottom = pos;
        bottom.y = client.bottom - footerHeight;
        bottom.cy = footerHeight;
        SendElementMessage(&footer.element, WM_WINDOWPOSCHANGED, 0, LPARAM(&bottom));
    }
    if (SectionSlot& body = Slot(BkSection::Body); body.loaded) {
        WINDOWPOS middle = pos;
        middle.y = headerBottom;
        middle.cy = client.bottom - footerHeight - headerBottom;
        SendElementMessage(&body.element, WM_WINDOWPOSCHANGED, 0, LPARAM(&middle));
    }
    InvalidateAll();
}

void CBkDialogView::InvalidateArea(const RECT& area) {
    if (m_invalidRegion) {
        CGdiHandle<HRGN> added(CreateRectRgnIndirect(&area));
        // Invalid areas accumulate as a union until the next render.
        CombineRgn(m_invalidRegion, m_invalidRegion, added, RGN_OR);
    } else {
        m_invalidRegion.Reset(CreateRectRgnIndirect(&area));
    }
    if (IsWindow(m_hwnd)) {
        // Invalidates without erasing; rendering happens later, at WM_PAINT.
        InvalidateRect(m_hwnd, &area, false);
    }
    m_needsRender = true;
}

void CBkDialogView::InvalidateAll() {
    m_fullRepaint = true;
    m_needsRender = true;
    // A null region stands for the whole view.
    m_invalidRegion.Reset();
    if (IsWindow(m_hwnd)) {
        InvalidateRect(m_hwnd, nullptr, false);
    }
}

void CBkDialogView::RenderAndCopy(HDC target) {
    if (m_fullRepaint) {
        // A full repaint drops any partial region, so every element paints.
        m_invalidRegion.Reset();
        m_fullRepaint = false;
    }
    if (!m_backBuffer) {
        return;
    }
    CMemoryDC dc;
    SelectObject(dc, m_backBuffer.Get());
    if (m_needsRender) {
        std::optional<std::lock_guard<std::mutex>> paintLock;
        if (BkWinManager* manager = BkWinManager::Instance()) {
            // While elements paint, the manager's paint lock is held when there is a manager.
            paintLock.emplace(manager->PaintLock());
        }
        CDcStateSaver saver(dc);
        SelectObject(dc, BkFontPool::Instance().GetFont(0));
        SetBkMode(dc, TRANSPARENT);
        // The buffer is clipped to the region only when one is set; with none, all is drawn.
        if (m_invalidRegion) {
            SelectClipRgn(dc, m_invalidRegion);
        }
        WalkSections(Sections::Loaded, [this, &dc](SectionSlot& section) {
            section.element.PaintRegion(dc, m_invalidRegion.Get());
        });
        m_invalidRegion.Reset();
        m_needsRender = false;
    }
    // The whole buffer is always copied, so an expose with nothing new to render still shows the
    // last picture.
    BitBlt(target, 0, 0, m_size.cx, m_size.cy, dc, 0, 0, SRCCOPY);
}

CBkWindow* CBkDialogView::ElementAt(int x, int y) {
    // The first section whose hit test finds an element wins, header before body before footer.
    return WalkSections(Sections::Loaded, [x, y](SectionSlot& section) {
        return LookupElement(section.element.HitTest(x, y, true));
    });
}

CBkWindow* CBkDialogView::HeaderDragAreaAt(int x, int y) {
    SectionSlot& header = Slot(BkSection::Header);
    if (!header.loaded) {
        return nullptr;
    }
    CBkWindow* hit = LookupElement(header.element.HitTest(x, y, true));
    // Anything in the header except buttons and links counts as the drag area.
    return hit && !IsButtonLike(*hit) ? hit : nullptr;
}

void CBkDialogView::NotifyParent(UINT code) {
    NMHDR record{m_hwnd, VIEW_CTRL_ID, code};
    SendMessage(Dialog(), WM_NOTIFY, VIEW_CTRL_ID, LPARAM(&record));
}

LRESULT CBkDialogView::NotifyClick(std::uint32_t itemId, const char* tag) {
    ElementNotify record;
    record.hdr = {m_hwnd, VIEW_CTRL_ID, NOTIFY_ELEMENT_CLICK};
    record.itemId = itemId;
    record.itemTag = tag;
    return SendMessage(Dialog(), WM_NOTIFY, VIEW_CTRL_ID, LPARAM(&record));
}

void CBkDialogView::SetTip(const WString& tip) {
    if (!m_tooltip) {
        return;
    }
    TOOLINFO tool;
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = Dialog();
    tool.uId = UINT_PTR(m_hwnd);
    tool.lpszText = tip.c_str();
    SendMessage(m_tooltip, TTM_UPDATETIPTEXTW, 0, LPARAM(&tool));
}

void CBkDialogView::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (!m_trackingMouse) {
        TRACKMOUSEEVENT request;
        request.dwFlags = TME_LEAVE;
        request.hwndTrack = m_hwnd;
        // The tracking flag follows TrackMouseEvent's result, so a failed request is tried again
        // at the next move. The dialog is told on entry.
        m_trackingMouse = TrackMouseEvent(&request);
        NotifyParent(NOTIFY_VIEW_MOUSEENTER);
    }
    CBkWindow* element = ElementAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (!element) {
        return;
    }
    const std::uint32_t handle = element->handle;
    // A disabled element gets no move message but can still become the hover handle, without the
    // hover state.
    if (!element->IsDisabledDeep()) {
        SendElementMessage(element, WM_MOUSEMOVE, wParam, lParam);
    }
    // On the same element only the move is delivered; hover and tip stay as they are.
    if (handle == m_hoverHandle) {
        return;
    }
    if (CBkWindow* previous = LookupElement(m_hoverHandle);
        previous && !previous->IsDisabledDeep()) {
        previous->ModifyState(0, STATE_HOVER);
        SendElementMessage(previous, WM_MOUSELEAVE, 0, 0);
    }
    // The element may have gone while the previous one handled its leave.
    element = LookupElement(handle);
    if (!element) {
        m_hoverHandle = 0;
        return;
    }
    if (!element->IsDisabledDeep()) {
        element->ModifyState(STATE_HOVER, 0);
    }
    m_hoverHandle = handle;
    // The tip follows the hover even for a disabled element.
    SetTip(element->tip);
}

void CBkDialogView::OnMouseLeave() {
    m_trackingMouse = false;
    if (CBkWindow* hovered = LookupElement(m_hoverHandle)) {
        hovered->ModifyState(0, STATE_HOVER);
        SendElementMessage(hovered, WM_MOUSELEAVE, 0, 0);
    }
    m_hoverHandle = 0;
    // Leaving the view also releases a pushed element, so no click can complete afterwards.
    if (CBkWindow* pushed = LookupElement(m_pushedHandle)) {
        pushed->ModifyState(0, STATE_PUSHED);
    }
    m_pushedHandle = 0;
    NotifyParent(NOTIFY_VIEW_MOUSELEAVE);
}

void CBkDialogView::OnLeftButtonDown(WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    if (HeaderDragAreaAt(x, y)) {
        const HWND dialog = Dialog();
        if (!IsZoomed(dialog) && !IsIconic(dialog)) {
            // Asks the dialog to start moving with the mouse, as a caption drag would. This does
            // not happen while it is maximised or minimised.
            SendMessage(dialog, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
        }
        return;
    }
    CBkWindow* element = ElementAt(x, y);
    // A second press during a capture is ignored.
    if (!element || element->IsDisabledDeep() || m_capturing) {
        return;
    }
    // Capture makes the release come here even when the pointer is outside the view.
    SetCapture(m_hwnd);
    m_capturing = true;
    m_hoverHandle = m_pushedHandle = element->handle;
    element->ModifyState(STATE_PUSHED, 0);
    SendElementMessage(element, WM_LBUTTONDOWN, wParam, lParam);
}

void CBkDialogView::OnLeftButtonUp(WPARAM wParam, LPARAM lParam) {
    if (m_capturing) {
        m_capturing = false;
        ReleaseCapture();
    }
    const std::uint32_t pushed = std::exchange(m_pushedHandle, 0);
    CBkWindow* element = LookupElement(pushed);
    if (!element) {
        return;
    }
    element->ModifyState(0, STATE_PUSHED);
    // A click counts only when the release is over the pressed element. For example, pressing on
    // A, moving onto B and releasing makes the hover handle B, so A is only un-pushed.
    if (pushed != m_hoverHandle) {
        return;
    }
    SendElementMessage(element, WM_LBUTTONUP, wParam, lParam);
    // The element's own handling may have destroyed it.
    element = LookupElement(pushed);
    if (!element) {
        return;
    }
    // A link opens through the shell. Otherwise an element with a nonzero id notifies the dialog,
    // and one with id 0 sends nothing.
    if (!element->href.empty()) {
        ShellExecute(m_hwnd, L"open", element->href, L"", L"", SW_SHOWNORMAL);
    } else if (element->id != 0) {
        NotifyClick(std::uint32_t(element->id), element->TagName());
    }
}

void CBkDialogView::OnLeftButtonDoubleClick(LPARAM lParam) {
    // Double-clicking the drag area toggles between maximised and restored, but only for layers
    // that allow maximising.
    if (!m_layer.canMaximize || !HeaderDragAreaAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) {
        return;
    }
    const HWND dialog = Dialog();
    SendMessage(dialog, WM_SYSCOMMAND, (IsZoomed(dialog) ? SC_RESTORE : SC_MAXIMIZE) | HTCAPTION,
                0);
}

LRESULT CBkDialogView::OnSetCursor(WPARAM wParam, LPARAM lParam) {
    // A child window's default handling asks its parent first. Leaving that question
    // unanswered lets the child choose its own cursor; answering it by handing the message
    // back down to the child would ask again without end.
    if (HWND(wParam) != m_hwnd) {
        return 0;
    }
    const HWND dialog = Dialog();
    // A resizable dialog answers first, for instance over its borders. It answers nonzero only
    // when one of its own links handled the message.
    if ((m_layer.windowStyle & WS_THICKFRAME) && !IsZoomed(dialog) &&
        SendMessage(dialog, WM_SETCURSOR, wParam, lParam)) {
        return 1;
    }
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(m_hwnd, &point);
    CBkWindow* element = ElementAt(point.x, point.y);
    // No element, or a disabled one, gets the arrow.
    if (!element || element->IsDisabledDeep()) {
        SetCursor(LoadCursor(IDC_ARROW));
        return 1;
    }
    if (const HWND real = RealWindowOf(*element)) {
        // The element's real window receives the question as if it came to it directly, with
        // itself as wParam.
        SendMessage(real, WM_SETCURSOR, WPARAM(real), lParam);
        return 1;
    }
    element->ApplyCursor();
    return 1;
}

LRESULT CBkDialogView::OnNotify(WPARAM wParam, LPARAM lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Elements send their invalidate records without a sender window; a real child window's
    // notification with the same code is only its NMHDR and goes to the dialog like others.
    if (header && header->code == NOTIFY_INVALIDATE && header->hwndFrom == nullptr) {
        InvalidateArea(reinterpret_cast<const BkInvalidateNotify*>(lParam)->rect);
        return 0;
    }
    if (header && header->code == NM_CUSTOMDRAW) {
        LRESULT result = 0;
        // A control that leaves custom drawing at zero has the notification passed on to the
        // dialog.
        if (Reflect(header->hwndFrom, WM_NOTIFY, wParam, lParam, result) && result != 0) {
            return result;
        }
    }
    return SendMessage(Dialog(), WM_NOTIFY, wParam, lParam);
}

CBkWindow* CBkDialogView::FindElement(std::int32_t id) {
    // All sections are searched, loaded or not.
    return WalkSections(Sections::All,
                        [id](SectionSlot& section) { return section.element.FindById(id); });
}

void CBkDialogView::RepaintElement(const CBkWindow& element, bool visibleOnly) {
    if (visibleOnly && !element.IsVisibleDeep()) {
        return;
    }
    InvalidateArea(element.rect);
}

template <class Change>
bool CBkDialogView::ChangeElement(std::int32_t id, bool visibleOnly, Change change) {
    CBkWindow* element = FindElement(id);
    if (!element) {
        return false;
    }
    // Both the old and the new rectangle are invalidated, because the change may move, resize or
    // hide the element.
    RepaintElement(*element, visibleOnly);
    change(*element);
    RepaintElement(*element, visibleOnly);
    return true;
}

bool CBkDialogView::SetElementText(std::int32_t id, const WString& text) {
    return ChangeElement(id, true, [&text](CBkWindow& element) { element.SetText(text); });
}

WString CBkDialogView::GetElementText(std::int32_t id) {
    const CBkWindow* element = FindElement(id);
    // An unknown id reads the same as empty text.
    return element ? element->text : WString();
}

bool CBkDialogView::SetElementAttribute(std::int32_t id, std::string_view name,
                                        std::string_view value) {
    return ChangeElement(id, false, [name, value](CBkWindow& element) {
        element.ApplyAttribute(name, value, false);
    });
}

bool CBkDialogView::ShowElement(std::int32_t id, bool show) {
    // Not limited to visible elements, because an element being shown is still hidden before the
    // change.
    return ChangeElement(id, false, [show](CBkWindow& element) {
        SendElementMessage(&element, WM_SHOWWINDOW, show ? 1 : 0, 0);
    });
}

bool CBkDialogView::CheckElement(std::int32_t id, bool checked) {
    return ChangeElement(id, true, [checked](CBkWindow& element) {
        element.ModifyState(checked ? STATE_CHECKED : 0, checked ? 0 : STATE_CHECKED);
    });
}

bool CBkDialogView::IsElementChecked(std::int32_t id) {
    const CBkWindow* element = FindElement(id);
    return element && (element->state & STATE_CHECKED);
}

bool CBkDialogView::SelectTab(std::int32_t tabCtrlId, int index) {
    CBkWindow* element = FindElement(tabCtrlId);
    // False when the id is not a tab control or the index is refused.
    return element && element->IsTag(CBkTabCtrl::kTag) &&
           static_cast<CBkTabCtrl*>(element)->SetCurSel(index);
}

bool CBkDialogView::LoadElementChildren(std::int32_t id, const std::string& xml) {
    CBkWindow* element = FindElement(id);
    if (!element || !TakesLoadedChildren(*element)) {
        return false;
    }
    // Loads into loaded children could otherwise build a tree of any depth.
    int depth = 0;
    // The count includes the element itself. An element with two ancestors gives 3, and the new
    // XML may then nest kMaxXmlDepth - 3 levels.
    for (const CBkWindow* e = element; e; e = e->Parent()) {
        ++depth;
    }
    TiXmlDocument document;
    if (!ParseXmlWithinDepth(xml, kMaxXmlDepth - depth, document) || !document.RootElement()) {
        return false;
    }
    auto* container = static_cast<CBkContainerWnd*>(element);
    container->LoadChildren(document.RootElement());
    // The new children are laid out and repainted. A visible container is then told it is shown,
    // so the children learn they are visible.
    container->LayoutChildren();
    RepaintElement(*container, false);
    if (container->IsVisibleDeep()) {
        SendElementMessage(container, WM_SHOWWINDOW, 1, 0);
    }
    return true;
}

bool CBkDialogView::SetElementRichText(std::int32_t id, std::string_view markup) {
    auto* richText = dynamic_cast<CBkRichText*>(FindElement(id));
    if (!richText) {
        return false;
    }
    // The fragment may hold several top-level elements, so it is wrapped in one root before
    // parsing.
    std::string text = "<richtext>";
    text.append(markup);
    text.append("</richtext>");
    TiXmlDocument document;
    // The enclosing element is one level more than the fragment's own.
    if (!ParseXmlWithinDepth(text, kMaxXmlDepth + 1, document) || !document.RootElement()) {
        return false;
    }
    richText->LoadRichText(*document.RootElement());
    // Hidden rich text is loaded but not repainted until it is shown.
    if (richText->IsVisibleDeep()) {
        RepaintElement(*richText, true);
        SendElementMessage(richText, WM_SHOWWINDOW, 1, 0);
    }
    return true;
}

bool CBkDialogView::SetElementRichText(std::int32_t id, const WString& markup) {
    // The wide markup is converted to UTF-8 for the XML parser.
    return SetElementRichText(id, std::string_view(WideToUtf8(markup)));
}
