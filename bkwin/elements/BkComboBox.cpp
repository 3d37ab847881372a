/*
 * Implements a combo element that paints its own box, arrow, optional separator and frame, keeps
 * key/text items and opens a pop-up list below itself. In editable mode, CreateRealWindow makes an
 * edit window lazily, once a host window exists. BeforeEditMessage receives that window's messages
 * to track hover, open the list on release, step with the wheel and destroy the pop-ups. A
 * selection arrives through WM_BK_COMBO_SELECT (OnChosen), the wheel (OnWheel) or SetCurSel. Each
 * sets m_current and `text`, and the edit window shows the item's key.
 */
#include "bkwin/elements/BkComboBox.h"

#include "bkwin/elements/BkComboMessages.h"
#include "bkwin/elements/BkRealWnd.h"
#include "bkwin/resources/BkFontPool.h"
#include "bkwin/resources/BkValueParsers.h"
#include "platform/controls/Edit.h"
#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Window.h"
#include "platform/draw/Brush.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawText.h"
#include "platform/draw/Pen.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/Text.h"

#include <tinyxml.h>

#include <algorithm>
#include <cwctype>
#include <utility>

namespace {

// ES_PASSWORD is added to this style when the password attribute is nonzero.
constexpr DWORD kBaseStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_AUTOVSCROLL;
constexpr int kTextLimit = 100;
// Where the tooltip points, from the element's top-left corner.
constexpr POINT kTooltipOffset{-12, -45};

// Compares one character at a time after towlower. Passing both ranges to std::equal makes strings
// of different lengths unequal.
bool SameText(const WString& a, const WString& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// Fills the triangle pointing down from the top edge (left, right) to the apex, row by row.
void FillDownTriangle(HDC dc, LONG left, LONG right, LONG apex, LONG top, LONG height,
                      COLORREF colour) {
    CGdiHandle<HBRUSH> brush(CreateSolidBrush(colour));
    for (LONG row = 0; row < height; ++row) {
        // Each row narrows toward the apex. For example, with left 10, right 20, apex 15 and
        // height 5, row 0 spans 10–20, row 2 spans 12–18 and row 4 spans 14–16.
        const RECT span{left + (apex - left) * row / height, top + row,
                        right - (right - apex) * row / height, top + row + 1};
        FillRect(dc, &span, brush);
    }
}

} // namespace

CbkCombo::CbkCombo() {
    m_popup.SetOwner(handle);
}

CbkCombo::~CbkCombo() {
    if (IsWindow(m_window)) {
        DestroyWindow(m_window);
    }
}

bool CbkCombo::LoadXml(const TiXmlElement& element) {
    if (!CBkWindow::LoadXml(element) || element.ValueStr() != kTag) {
        return false;
    }
    if (posCount == 4) {
        m_popup.SetItemHeight(posItems[3].value - posItems[1].value);
    }
    m_popup.SetHighlightColour(kHighlightColour);
    return true;
}

HRESULT CbkCombo::ApplyAttribute(std::string_view name, std::string_view value, bool loading) {
    // The base attributes are tried first; the combo's own are tried only when the base rejects
    // the name.
    if (SUCCEEDED(CBkWindow::ApplyAttribute(name, value, loading))) {
        return S_OK;
    }
    if (name == "defaultfont") {
        // defaultfont is a hex font code for BkFontPool. Any nonzero password value gives a
        // password edit.
        m_fontCode = WORD(ParseHex(value));
    } else if (name == "password") {
        m_password = ParseInt(value);
    } else {
        return E_FAIL;
    }
    return S_OK;
}

RECT CbkCombo::TextPart() const {
    RECT part = rect;
    // The button part is h/3×4−2 pixels wide. For example, a height of 24 or 25 removes 30 pixels
    // from the right.
    part.right -= rect.Height() / 3 * 4 - 2;
    return part;
}

void CbkCombo::ApplyCursor() {
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(hostWindow, &point);
    SetCursor(LoadCursor(m_hover && TextPart().Contains(point) ? IDC_IBEAM : IDC_ARROW));
}

void CbkCombo::CreateRealWindow() {
    // Creates the window at most once, only in editable mode and only with a host window.
    // EditWindowChanged fills in m_window.
    if (!Editable() || m_window || !hostWindow) {
        return;
    }
    BkEditWindowSetup setup;
    setup.style = kBaseStyle | (m_password ? ES_PASSWORD : 0);
    const RECT part = TextPart();
    // The edit window is inset 2 pixels from the left, top and bottom, and ends at the edge of the
    // text part.
    setup.rect = {rect.left + 2, rect.top + 2, part.right, rect.bottom - 2};
    setup.font = BkFontPool::Instance().GetFont(m_fontCode);
    setup.limit = kTextLimit;
    setup.password = m_password != 0;
    setup.readOnly = (m_mode & COMBO_READONLY) != 0;
    setup.text = text;
    // The edit window starts hidden when the element or any of its ancestors is hidden.
    setup.visible = IsVisibleDeep();
    if (CreateEditWindow(kWindowClass, *this, setup)) {
        SetFocus(m_window);
        if (m_mode & COMBO_TRACK_TOOLTIP) {
            m_tooltip.Create(hostWindow);
        }
    }
}

void CbkCombo::OnPositionChanged(const WINDOWPOS* pos) {
    const RECT old = rect;
    LRESULT ignored = 0;
    // The base handler updates `rect` first. If the rectangle did not change, nothing is moved.
    CBkWindow::HandleMessage(hostWindow, WM_WINDOWPOSCHANGED, 0, LPARAM(pos), ignored);
    if (rect == old) {
        return;
    }
    CreateRealWindow();
    const RECT part = TextPart();
    PlaceRealWindow(*this, m_window, {rect.left + 2, rect.top + 2, part.right, rect.bottom - 2},
                    nullptr, SWP_NOREDRAW | SWP_NOZORDER);
}

void CbkCombo::ShowTooltip() {
    // Does nothing outside tracking mode or when the tooltip cannot be created.
    if (!(m_mode & COMBO_TRACK_TOOLTIP) || !m_tooltip.Create(hostWindow)) {
        return;
    }
    POINT at{rect.left + kTooltipOffset.x, rect.top + kTooltipOffset.y};
    ClientToScreen(hostWindow, &at);
    m_tooltip.ShowAt(at, tooltipText);
}

void CbkCombo::OnMouseMove(POINT point) {
    m_hover = true;
    ShowTooltip();
    // Repaints only when the mouse crosses between the text part and the button part, so the arrow
    // colour changes.
    const bool overButton = !TextPart().Contains(point);
    if (overButton != m_overButton) {
        m_overButton = overButton;
        NotifyInvalidateRect(rect);
    }
}

void CbkCombo::OnMouseLeave() {
    m_hover = false;
    m_tooltip.Hide();
    NotifyInvalidateRect(rect);
}

void CbkCombo::OpenList(LONG left, LONG width) {
    // The pop-up window exists only after AddString has created it.
    if (!m_popup.Window()) {
        return;
    }
    POINT at{left, rect.bottom};
    ClientToScreen(hostWindow, &at);
    // The list is as high as all its items. For example, 5 items of 20 pixels make it 100 high.
    const LONG height = LONG(m_items.size()) * m_popup.ItemHeight();
    m_popup.Open({at.x, at.y, at.x + width, at.y + height}, m_current);
}

void CbkCombo::OnButtonDown(POINT point) {
    CreateRealWindow();
    if (rect.Contains(point)) {
        // In editable mode, a press inside the element selects the text and opens the list.
        // Otherwise a press on the text part does nothing, while a press on the button part or
        // outside the element's rectangle opens the list.
        if (m_window) {
            SelectAllEditText(m_window);
        } else if (TextPart().Contains(point)) {
            return;
        }
    }
    OpenList(rect.left, rect.Width());
}

void CbkCombo::OnWheel(WPARAM wParam) {
    // One wheel notch is 120. Partial notches divide to 0 and are ignored; a downward (negative)
    // turn moves to the next index.
    const auto step = std::int16_t(std::int16_t(HIWORD(wParam)) / 120);
    if (step == 0 || m_items.empty()) {
        return;
    }
    // A current index outside the items (SetCurSel allows one) steps to the nearest item.
    const std::int32_t last = std::int32_t(m_items.size()) - 1;
    // Uses 64-bit arithmetic so that adding to any int32 index cannot overflow. For example, index
    // 7 with 3 items stepping down gives clamp(8, 0, 2) = 2.
    const auto next = std::int32_t(
        std::clamp<std::int64_t>(std::int64_t(m_current) + (step < 0 ? 1 : -1), 0, last));
    if (next == m_current) {
        return;
    }
    m_current = next;
    const WString& key = m_items[std::size_t(next)].key;
    if (m_window) {
        SetWindowText(m_window, key);
        SelectAllEditText(m_window);
    }
    // Here `text` takes the item's key, while SetCurSel gives it the item's text.
    text = key;
    NotifyInvalidateRect(rect);
    m_popup.SetCurrent(next);
}

void CbkCombo::OnChosen(std::int32_t index, const wchar_t* chosen) {
    m_current = index;
    text = chosen ? chosen : L"";
    // The host gets the index and a pointer into `text`, which stays valid until `text` next
    // changes.
    SendMessage(hostWindow, WM_BK_COMBO_CHOSEN, WPARAM(index), LPARAM(text.c_str()));
    // An index that names no item is still stored, but the edit window is left as it is.
    if (m_window && index >= 0 && index < std::int32_t(m_items.size())) {
        SetWindowText(m_window, m_items[std::size_t(index)].key);
    }
    NotifyInvalidateRect(rect);
}

void CbkCombo::AddString(const WString& itemText) {
    // An item counts as a duplicate if its key or its text matches, ignoring case. A new item uses
    // the same string for key and text.
    const bool known = std::any_of(m_items.begin(), m_items.end(), [&itemText](const Item& item) {
        return SameText(item.key, itemText) || SameText(item.text, itemText);
    });
    if (!known) {
        m_items.push_back({itemText, itemText});
    }
    std::vector<WString> texts;
    for (const Item& item : m_items) {
        texts.push_back(item.text);
    }
    // The pop-up list is rebuilt with every item's text on each call.
    m_popup.Create(hostWindow, std::move(texts));
}

void CbkCombo::SetCurSel(std::int32_t index) {
    CreateRealWindow();
    // The index is stored before the range check, so GetCurSel returns even an index that names no
    // item.
    m_current = index;
    if (index < 0 || index >= std::int32_t(m_items.size())) {
        return;
    }
    text = m_items[std::size_t(index)].text;
    if (m_window) {
        SetWindowText(m_window, m_items[std::size_t(index)].key);
    }
    NotifyInvalidateRect(rect);
}

void CbkCombo::Paint(HDC dc) {
    CDcStateSaver saver(dc);
    SetBkColor(dc, 0xFFFFFF);
    // ExtTextOut with ETO_OPAQUE and an empty string fills the whole rectangle with the white
    // background.
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &rect, L"");
    const LONG h = rect.Height();
    // Only the non-editable combo draws its text here; in editable mode the edit window shows it.
    if (!Editable()) {
        SelectObject(dc, BkFontPool::Instance().GetFont(m_fontCode));
        SetBkMode(dc, TRANSPARENT);
        RECT box{rect.left + 4, rect.top + 2, rect.right - 2, rect.bottom - 2};
        box.right -= box.Height();
        DrawText(dc, text, &box, DT_VCENTER | DT_SINGLELINE);
    }
    // For example, h=24 gives a=8: the arrow spans right−22 to right−7 with its apex at right−15,
    // starting at top+9 and 8 rows high.
    const LONG a = h / 3;
    FillDownTriangle(dc, rect.right - 3 * a + 2, rect.right - a + 1, rect.right - 2 * a + 1,
                     rect.top + 1 + a, a,
                     m_hover && m_overButton ? CBkEditFrame::kHoverColour : kArrowColour);
    if (m_mode & COMBO_SEPARATOR) {
        CGdiHandle<HPEN> pen(CreatePen(PS_SOLID, 1, kArrowColour));
        SelectObject(dc, pen.Get());
        // The separator sits at right−4a+2, the same edge at which TextPart ends.
        MoveToEx(dc, rect.right - 4 * a + 2, rect.top, nullptr);
        LineTo(dc, rect.right - 4 * a + 2, rect.bottom);
    }
    // The frame is drawn last, over the fill and the arrow.
    m_frame.Draw(dc, rect, m_hover);
}

bool CbkCombo::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (msg) {
    case WM_PAINT:
        Paint(HDC(wParam));
        return true;
    case WM_WINDOWPOSCHANGED:
        // A message with no WINDOWPOS is consumed without doing anything.
        if (lParam) {
            OnPositionChanged(reinterpret_cast<const WINDOWPOS*>(lParam));
        }
        return true;
    case WM_SHOWWINDOW:
        CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
        // A window inside a hidden container stays hidden until the container is shown.
        if (!wParam || !Parent() || Parent()->IsVisibleDeep()) {
            ShowRealWindows(wParam != 0);
        }
        return true;
    case WM_LBUTTONDOWN:
        // The GET_ macros keep negative coordinates as negative values.
        OnButtonDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return true;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return true;
    case WM_MOUSEWHEEL:
        OnWheel(wParam);
        return true;
    case WM_BK_COMBO_SELECT:
        OnChosen(std::int32_t(wParam), reinterpret_cast<const wchar_t*>(lParam));
        return true;
    default:
        return CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
    }
}

void CbkCombo::ShowRealWindows(bool show) {
    if (m_window) {
        ShowWindow(m_window, show ? SW_SHOW : SW_HIDE);
    }
}

void CbkCombo::BeforeEditMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_MOUSEMOVE:
        // A mouse over the edit window is over the text part, so the button hover ends.
        // TrackMouseLeave asks for the WM_MOUSELEAVE handled below.
        m_hover = true;
        ShowTooltip();
        if (m_overButton) {
            m_overButton = false;
            NotifyInvalidateRect(rect);
        }
        TrackMouseLeave(hwnd);
        break;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        break;
    case WM_LBUTTONDOWN:
        m_pressInEdit = true;
        break;
    case WM_LBUTTONUP: {
        // Opened at the release: the edit control takes the focus and the mouse at the press
        // itself, and lets go of a mouse the list has taken. A press that went to the open list
        // closed it; its release opens nothing.
        if (!std::exchange(m_pressInEdit, false)) {
            break;
        }
        RECT box;
        // The list is aligned to the edit window's left edge and width, converted into the host's
        // client coordinates.
        GetWindowRect(hwnd, &box);
        POINT topLeft{box.left, box.top};
        ScreenToClient(hostWindow, &topLeft);
        OpenList(topLeft.x, box.Width());
        break;
    }
    case WM_MOUSEWHEEL:
        OnWheel(wParam);
        break;
    case OCM_BASE + WM_COMMAND:
        // WM_COMMAND reflected from the edit window is handed to FollowEditCommand.
        FollowEditCommand(*this, hwnd, wParam);
        break;
    case WM_NCDESTROY:
        // When the edit window is destroyed, the pop-up list and the tooltip are destroyed with
        // it.
        m_popup.Destroy();
        m_tooltip.Destroy();
        break;
    default:
        break;
    }
}
