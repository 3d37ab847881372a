/*
 * Builds, lays out, paints and drives a tab control. It owns a list of tab pages, a strip of tab
 * rectangles placed by each tab's rank among the non-hidden tabs, and a page frame beside the
 * strip. LoadXml creates the pages and picks the current index. Each position change recomputes
 * m_pageFrame and passes it to every page; a later switch places only the new page. WM_PAINT draws
 * the frame skin and the strip, and PaintRegion then paints the current page. A press goes through
 * TabAt to SetCurSel, which asks the host window first and may be refused, while m_hoverIndex
 * tracks the tab under the mouse for the cursor and the hover look.
 */
#include "bkwin/elements/BkTabCtrl.h"

#include "bkwin/elements/BkElementNotify.h"
#include "bkwin/elements/BkTabSelChangeNotify.h"
#include "bkwin/resources/BkValueParsers.h"
#include "bkwin/skins/BkSkinPool.h"
#include "platform/core/Input.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Window.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawText.h"
#include "platform/draw/Text.h"

#include <tinyxml.h>

#include <algorithm>

namespace {

// DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_TABSTOP | DT_NOPREFIX | DT_END_ELLIPSIS
constexpr UINT kTitleFormat = 0x88A5;

// Turns a rectangle into the WINDOWPOS an element reads with WM_WINDOWPOSCHANGED; the fields other
// than position and size stay zero.
WINDOWPOS PositionOf(const RECT& area) {
    WINDOWPOS pos{};
    pos.x = area.left;
    pos.y = area.top;
    pos.cx = area.Width();
    pos.cy = area.Height();
    return pos;
}

} // namespace

bool CBkTabCtrl::LoadXml(const TiXmlElement& element) {
    if (!CBkWindow::LoadXml(element)) {
        return false;
    }
    // Pages from an earlier load are destroyed first, so loading again replaces the pages rather
    // than adding to them.
    DestroyTabs();
    int firstVisible = -1;
    for (const TiXmlElement* e = element.FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (e->ValueStr() != CBkTab::kTag) {
            continue;
        }
        auto tab = std::make_unique<CBkTab>();
        const int index = int(m_tabs.size());
        tab->parentHandle = handle;
        tab->SetHostWindow(hostWindow);
        tab->LoadXml(*e);
        // Applied after the page's own attributes, so it overrides any pos the markup gave the
        // page.
        tab->ApplyAttribute("pos", "0,0,-0,-0", true);
        // Every page starts hidden; only the current one is shown once all are loaded.
        SendElementMessage(tab.get(), WM_SHOWWINDOW, 0, 0);
        // firstVisible records the first tab with hide zero, and a cursel still at 0 moves there.
        // Example: tabs with hide 1,0,0 and no cursel give curSel 1.
        if (firstVisible < 0 && tab->hide == 0) {
            firstVisible = index;
            if (curSel == 0) {
                curSel = index;
            }
        }
        m_tabs.push_back(std::move(tab));
    }
    // A cursel above 0 that names a tab with hide 1 falls back to the first visible tab, when
    // there is one. Example: cursel 2 on tabs with hide 0,0,1 gives curSel 0.
    if (const CBkTab* current = GetTab(curSel);
        current && current->hide == 1 && firstVisible >= 0 && curSel > 0) {
        curSel = firstVisible;
    }
    // The page shown is the current one, whichever "cursel" named.
    if (CBkTab* current = GetTab(curSel); current && current->hide == 0) {
        SendElementMessage(current, WM_SHOWWINDOW, 1, 0);
    }
    return true;
}

// The container's attributes come first, then the integer fields, the skins and tabalign. Names
// matched nowhere give E_FAIL, as does a tabalign other than top or left, which keeps the
// alignment already set.
HRESULT CBkTabCtrl::ApplyAttribute(std::string_view name, std::string_view value, bool loading) {
    if (SUCCEEDED(CBkContainerWnd::ApplyAttribute(name, value, loading))) {
        return S_OK;
    }
    struct NumberAttribute {
        std::string_view name;
        std::int32_t CBkTabCtrl::*field;
    };
    // Member pointers let one loop set whichever field the name selects.
    static constexpr NumberAttribute kNumbers[] = {
        {"cursel", &CBkTabCtrl::curSel},         {"tabwidth", &CBkTabCtrl::tabWidth},
        {"tabheight", &CBkTabCtrl::tabHeight},   {"tabpos", &CBkTabCtrl::tabPos},
        {"tabspacing", &CBkTabCtrl::tabSpacing}, {"framepos", &CBkTabCtrl::framePos},
        {"icon-x", &CBkTabCtrl::iconX},          {"icon-y", &CBkTabCtrl::iconY},
        {"text-x", &CBkTabCtrl::textX},          {"text-y", &CBkTabCtrl::textY},
    };
    for (const NumberAttribute& number : kNumbers) {
        if (name == number.name) {
            this->*number.field = ParseInt(value);
            return S_OK;
        }
    }
    struct SkinAttribute {
        std::string_view name;
        CBkSkinBase* CBkTabCtrl::*field;
    };
    static constexpr SkinAttribute kSkins[] = {
        {"tabskin", &CBkTabCtrl::tabSkin},
        {"frameskin", &CBkTabCtrl::frameSkin},
        {"iconskin", &CBkTabCtrl::iconSkin},
        {"splitterskin", &CBkTabCtrl::splitterSkin},
    };
    for (const SkinAttribute& skin : kSkins) {
        if (name == skin.name) {
            // Stored as the pointer the pool hands out; every paint checks each skin for null
            // before drawing with it.
            this->*skin.field = BkSkinPool::Instance().Get(value);
            return S_OK;
        }
    }
    if (name == "tabalign") {
        if (value == "top") {
            tabAlign = TABALIGN_TOP;
        } else if (value == "left") {
            tabAlign = TABALIGN_LEFT;
        } else {
            return E_FAIL;
        }
        return S_OK;
    }
    return E_FAIL;
}

void CBkTabCtrl::ApplyCursor() {
    // m_hoverIndex is only -1 or a result of TabAt, so GetTab is non-null exactly when the mouse
    // is over a selectable tab.
    SetCursor(LoadCursor(GetTab(m_hoverIndex) ? IDC_HAND : IDC_ARROW));
}

void CBkTabCtrl::SetHostWindow(HWND host) {
    // The pages live in m_tabs, so besides the base's own handling the host window is passed to
    // each of them here.
    CBkContainerWnd::SetHostWindow(host);
    for (const std::unique_ptr<CBkTab>& tab : m_tabs) {
        tab->SetHostWindow(host);
    }
}

std::uint32_t CBkTabCtrl::HitTest(int x, int y, bool deep) {
    if (!rect.Contains({x, y})) {
        return 0;
    }
    CBkTab* page = GetTab(curSel);
    // m_pageFrame is the frame less the style margins, so the strip and the margins both answer
    // with the control itself.
    if (!page || !m_pageFrame.Contains({x, y})) {
        return handle;
    }
    return page->HitTest(x, y, deep);
}

bool CBkTabCtrl::PaintRegion(HDC dc, HRGN region) {
    if (!CBkWindow::PaintRegion(dc, region)) {
        return false;
    }
    // A page marked STATE_HIDDEN is skipped; the text look for the page is selected inside a saved
    // DC state.
    if (CBkTab* page = GetTab(curSel); page && !(page->state & STATE_HIDDEN)) {
        CDcStateSaver saver(dc);
        SelectTextLook(dc);
        page->PaintRegion(dc, region);
    }
    return true;
}

bool CBkTabCtrl::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Zeroed up front, so every case the control handles itself returns true with a result of 0.
    result = 0;
    switch (msg) {
    case WM_WINDOWPOSCHANGED:
        // The base moves the control first, so rect is current. Example: rect 0,0,300,200, top
        // tabs 24 high, framePos 2 and margins of 4 give a page frame of 4,30,296,196.
        CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
        m_pageFrame = FrameArea();
        m_pageFrame = {m_pageFrame.left + style.xMargin, m_pageFrame.top + style.yMargin,
                       m_pageFrame.right - style.xMargin, m_pageFrame.bottom - style.yMargin};
        // Every page, hidden ones included, gets the new frame, not only the current one.
        for (const std::unique_ptr<CBkTab>& tab : m_tabs) {
            PlacePage(*tab);
        }
        return true;
    case WM_PAINT:
        // Only the frame and the strip are drawn here; the current page is painted from
        // PaintRegion.
        PaintStrip(HDC(wParam));
        return true;
    case WM_SHOWWINDOW:
        CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
        // Showing or hiding the control passes the same flag to the current page alone.
        SendElementMessage(GetTab(curSel), msg, wParam, lParam);
        return true;
    case WM_DESTROY:
        DestroyTabs();
        return true;
    case WM_LBUTTONDOWN:
        // Only a press on a visible tab that is not current switches pages; a refusal from the
        // host leaves everything as it was.
        if (const int index = TabAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); index >= 0) {
            SetCurSel(index);
        }
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return true;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return true;
    default:
        return CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
    }
}

void CBkTabCtrl::ShowRealWindows(bool show) {
    // The flag is combined with IsVisibleDeep, and only the page at curSel receives the result.
    const bool visible = show && IsVisibleDeep();
    for (int i = 0; i < TabCount(); ++i) {
        m_tabs[std::size_t(i)]->ShowRealWindows(visible && i == curSel);
    }
}

CBkWindow* CBkTabCtrl::FindById(std::int32_t wantedId) {
    // Pages are searched in order, each fully before the next; the control's own id is not checked
    // here.
    for (const std::unique_ptr<CBkTab>& tab : m_tabs) {
        if (tab->id == wantedId) {
            return tab.get();
        }
        if (CBkWindow* found = tab->FindById(wantedId)) {
            return found;
        }
    }
    return nullptr;
}

CBkTab* CBkTabCtrl::GetTab(int index) const {
    return index >= 0 && index < TabCount() ? m_tabs[std::size_t(index)].get() : nullptr;
}

SIZE CBkTabCtrl::TabSize() const {
    // Example: an 80x24 tab skin with tabwidth 100 and tabheight 0 gives 100x24; with no tab skin,
    // an unset side is 0.
    SIZE size = tabSkin ? tabSkin->NaturalSize() : SIZE{};
    if (tabWidth != 0) {
        size.cx = tabWidth;
    }
    if (tabHeight != 0) {
        size.cy = tabHeight;
    }
    return size;
}

bool CBkTabCtrl::GetTabRect(int index, RECT& tabRect) const {
    if (!GetTab(index)) {
        return false;
    }
    const SIZE size = TabSize();
    // before counts the non-hidden tabs ahead of index, so hidden tabs take no place; the tab's
    // own hide is not looked at. Example: top alignment, tabwidth 80, tabspacing 4, tabpos 10 and
    // tabs with hide 0,1,0: tab 2 has before 1 and starts at rect.left + 94.
    const auto before = std::count_if(m_tabs.begin(), m_tabs.begin() + index,
                                      [](const auto& tab) { return tab->hide == 0; });
    tabRect = {rect.left, rect.top, rect.left + size.cx, rect.top + size.cy};
    // The step along the strip is the attribute's size, not the skin's.
    if (tabAlign == TABALIGN_TOP) {
        tabRect = OffsetRectBy(tabRect, LONG((tabWidth + tabSpacing) * before + tabPos), 0);
    } else {
        tabRect = OffsetRectBy(tabRect, 0, LONG((tabHeight + tabSpacing) * before + tabPos));
    }
    return true;
}

RECT CBkTabCtrl::FrameArea() const {
    // Example: left alignment with a 90-wide tab and framePos 6 moves the left edge 96 to the
    // right; the other edges stay those of rect.
    const SIZE size = TabSize();
    RECT area = rect;
    if (tabAlign == TABALIGN_TOP) {
        area.top += size.cy + framePos;
    } else {
        area.left += size.cx + framePos;
    }
    return area;
}

int CBkTabCtrl::TabAt(POINT point) const {
    // Scans from index 0, so overlapping rectangles resolve to the lower index. The current tab is
    // never returned, so pressing or hovering over it does nothing.
    for (int i = 0; i < TabCount(); ++i) {
        RECT tabRect;
        if (m_tabs[std::size_t(i)]->hide == 0 && i != curSel && GetTabRect(i, tabRect) &&
            tabRect.Contains(point)) {
            return i;
        }
    }
    return -1;
}

bool CBkTabCtrl::SetCurSel(int index) {
    // The record is sent synchronously before anything changes, even for the current index or one
    // out of range. Without a live host window the send is skipped and nothing can refuse the
    // change.
    TabSelChangeNotify record;
    record.hdr = {hostWindow, VIEW_CTRL_ID, NOTIFY_TAB_SELCHANGE};
    record.itemId = std::uint32_t(id);
    record.newIndex = index;
    record.oldIndex = curSel;
    if (IsWindow(hostWindow)) {
        SendMessage(hostWindow, WM_NOTIFY, VIEW_CTRL_ID, LPARAM(&record));
    }
    if (record.cancel) {
        return false;
    }
    // Reselecting the current tab counts as success, with nothing redrawn.
    if (index == curSel) {
        return true;
    }
    CBkTab* page = GetTab(index);
    if (!page) {
        return false;
    }
    RECT tabRect;
    // Both the old and the new tab are invalidated so the strip redraws both looks; curSel may
    // name no tab, hence the check.
    if (GetTabRect(curSel, tabRect)) {
        NotifyInvalidateRect(tabRect);
    }
    GetTabRect(index, tabRect);
    NotifyInvalidateRect(tabRect);

    // Order matters: the old page is hidden while curSel still names it. The new page is then
    // shown, placed in the frame, and its area repainted.
    SendElementMessage(GetTab(curSel), WM_SHOWWINDOW, 0, 0);
    curSel = index;
    SendElementMessage(page, WM_SHOWWINDOW, 1, 0);
    PlacePage(*page);
    NotifyInvalidateRect(m_pageFrame);
    return true;
}

void CBkTabCtrl::DestroyTabs() {
    // Taken out of the list first, so a page's destruction never sees a half-emptied list.
    std::vector<std::unique_ptr<CBkTab>> dropped = std::move(m_tabs);
    // Clearing makes the moved-from vector certainly empty; the hover index is reset because no
    // tab remains.
    m_tabs.clear();
    m_hoverIndex = -1;
    for (const std::unique_ptr<CBkTab>& tab : dropped) {
        SendElementMessage(tab.get(), WM_DESTROY, 0, 0);
    }
}

void CBkTabCtrl::PlacePage(CBkTab& page) const {
    // The page receives m_pageFrame through the same message the control itself gets when it is
    // moved.
    const WINDOWPOS pos = PositionOf(m_pageFrame);
    SendElementMessage(&page, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
}

void CBkTabCtrl::PaintStrip(HDC dc) const {
    // The frame skin is drawn first, under the tabs; the style's text colour and font then apply
    // to the tabs that are not current.
    if (frameSkin) {
        frameSkin->Draw(dc, FrameArea(), 0);
    }
    CDcStateSaver saver(dc);
    SetBkMode(dc, TRANSPARENT);
    if (style.crtext != CLR_INVALID) {
        SetTextColor(dc, style.crtext);
    }
    if (style.font) {
        SelectObject(dc, style.font);
    }

    const SIZE splitter = splitterSkin ? splitterSkin->NaturalSize() : SIZE{};
    auto visible =
        std::count_if(m_tabs.begin(), m_tabs.end(), [](const auto& tab) { return tab->hide == 0; });
    for (int i = 0; i < TabCount(); ++i) {
        if (m_tabs[std::size_t(i)]->hide != 0) {
            continue;
        }
        RECT tabRect;
        GetTabRect(i, tabRect);
        // A splitter follows every visible tab but the last, the current one included.
        if (splitterSkin && visible > 1) {
            // visible counts down, so the last visible tab gets no splitter. The gap starts at the
            // tab's far edge and spans tabSpacing; min and max order its ends when tabSpacing is
            // negative. The splitter is centred in the gap. Example: a gap 10 wide and a splitter
            // 4 wide give an inset of 3 and a rectangle 4 wide.
            --visible;
            const LONG gapStart = tabAlign == TABALIGN_TOP ? tabRect.right : tabRect.bottom;
            const LONG gapFirst = std::min(gapStart, LONG(gapStart + tabSpacing));
            const LONG gapLast = std::max(gapStart, LONG(gapStart + tabSpacing));
            RECT gap;
            if (tabAlign == TABALIGN_TOP) {
                const LONG inset = (gapLast - gapFirst - splitter.cx) / 2;
                gap = {gapFirst + inset, tabRect.top, gapLast - inset, tabRect.bottom};
            } else {
                const LONG inset = (gapLast - gapFirst - splitter.cy) / 2;
                gap = {tabRect.left, gapFirst + inset, tabRect.right, gapLast - inset};
            }
            splitterSkin->Draw(dc, gap, -1);
        }
        if (i != curSel) {
            // Tabs that are not current use skin state 1 when hovered and 0 otherwise. The current
            // tab is never the hovered one, because TabAt skips it.
            PaintTab(dc, i, i == m_hoverIndex ? 1 : 0);
        }
    }

    // The current tab last, over its neighbours, in the hover look.
    if (style.hoverfont && !style.font) {
        SelectObject(dc, style.hoverfont);
    }
    if (style.crhover != CLR_INVALID) {
        SetTextColor(dc, style.crhover);
    }
    if (const CBkTab* current = GetTab(curSel); current && current->hide == 0) {
        PaintTab(dc, curSel, 2);
    }
}

void CBkTabCtrl::PaintTab(HDC dc, int index, int skinState) const {
    RECT tabRect;
    GetTabRect(index, tabRect);
    // The icon skin is drawn with the tab's index as its state. Both the icon and the title
    // rectangles are the tab rectangle shifted by their offsets.
    if (tabSkin) {
        tabSkin->Draw(dc, tabRect, skinState);
    }
    if (iconSkin) {
        iconSkin->Draw(dc, OffsetRectBy(tabRect, iconX, iconY), index);
    }
    RECT textRect = OffsetRectBy(tabRect, textX, textY);
    DrawText(dc, m_tabs[std::size_t(index)]->title, &textRect, kTitleFormat);
}

void CBkTabCtrl::OnMouseMove(POINT point) {
    // The tab under the mouse is invalidated on every move, and the previous one as well when it
    // changes, so both redraw in the right look. A -1 from TabAt fails GetTabRect and invalidates
    // nothing.
    const int index = TabAt(point);
    RECT tabRect;
    if (GetTabRect(index, tabRect)) {
        NotifyInvalidateRect(tabRect);
    }
    if (index != m_hoverIndex) {
        if (GetTabRect(m_hoverIndex, tabRect)) {
            NotifyInvalidateRect(tabRect);
        }
        m_hoverIndex = index;
    }
}

void CBkTabCtrl::OnMouseLeave() {
    RECT tabRect;
    // The hovered tab is redrawn in its normal look and the hover is cleared.
    if (GetTabRect(m_hoverIndex, tabRect)) {
        NotifyInvalidateRect(tabRect);
    }
    m_hoverIndex = -1;
}
