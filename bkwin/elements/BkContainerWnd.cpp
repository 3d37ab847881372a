/*
 * Builds a container's children from sibling XML elements through the element factory, then passes
 * on host window changes, painting, hit tests, showing and id searches to them in list order. The
 * vector of unique_ptrs owns each child. AppendChild is where a child gets its parent handle and
 * host window. Layout runs through LayoutChildren, which calls the virtual LayoutChild for each
 * child; derived containers override LayoutChild.
 */
#include "bkwin/elements/BkContainerWnd.h"

#include "bkwin/elements/BkElementFactory.h"
#include "bkwin/resources/BkValueParsers.h"
#include "platform/draw/DeviceContext.h"

#include <tinyxml.h>

bool CBkContainerWnd::LoadXml(const TiXmlElement& element) {
    CBkWindow::LoadXml(element);
    LoadChildren(element.FirstChildElement());
    return true;
}

HRESULT CBkContainerWnd::ApplyAttribute(std::string_view name, std::string_view value,
                                        bool loading) {
    // Base attributes win: a name the base accepts never reaches the check below.
    if (SUCCEEDED(CBkWindow::ApplyAttribute(name, value, loading))) {
        return S_OK;
    }
    if (name == "onlydrawchild") {
        onlyDrawChild = ParseInt(value);
        return S_OK;
    }
    return E_FAIL;
}

void CBkContainerWnd::LoadChildren(const TiXmlElement* first) {
    // WM_DESTROY to itself drops any earlier children through DestroyChildren, so a reload
    // replaces the children instead of adding to them.
    SendElementMessage(this, WM_DESTROY, 0, 0);
    for (const TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
        std::unique_ptr<CBkWindow> child = CreateElementByTag(e->Value());
        if (!child) {
            continue;
        }
        // The child is in the tree before it loads, so that it can find its parent's fonts
        // while measuring; one that fails to load stays as loaded so far.
        AppendChild(std::move(child))->LoadXml(*e);
    }
}

CBkWindow* CBkContainerWnd::AppendChild(std::unique_ptr<CBkWindow> child) {
    // A later SetHostWindow on the container reaches the children again through the override
    // below.
    child->parentHandle = handle;
    child->SetHostWindow(hostWindow);
    children.push_back(std::move(child));
    return children.back().get();
}

void CBkContainerWnd::DestroyChildren() {
    // Taken out of the list first, so a child's destruction never sees a half-emptied list.
    std::vector<std::unique_ptr<CBkWindow>> dropped = std::move(children);
    // A moved-from vector is valid but unspecified, so clear makes sure it is empty.
    children.clear();
    for (const std::unique_ptr<CBkWindow>& child : dropped) {
        // The children are freed when `dropped` goes out of scope, after each one has had its
        // WM_DESTROY.
        SendElementMessage(child.get(), WM_DESTROY, 0, 0);
    }
}

void CBkContainerWnd::SetHostWindow(HWND host) {
    CBkWindow::SetHostWindow(host);
    for (const std::unique_ptr<CBkWindow>& child : children) {
        child->SetHostWindow(host);
    }
}

std::uint32_t CBkContainerWnd::HitTest(int x, int y, bool deep) {
    // Outside the container's own rectangle nothing is hit, whatever the children's rectangles.
    if (!rect.Contains({x, y})) {
        return 0;
    }
    // With onlydrawchild the children are still painted but never hit; the container answers every
    // point inside it.
    if (onlyDrawChild) {
        return handle;
    }
    // Two passes, floating children first and then the rest, each in list order, so a floating
    // child wins over an ordinary one that overlaps it. Hidden and transparent children are
    // skipped, and a point on no child hits the container.
    for (const bool floating : {true, false}) {
        for (const std::unique_ptr<CBkWindow>& child : children) {
            if (bool(child->posFlags & POS_FLOATING) != floating || (child->state & STATE_HIDDEN) ||
                child->transparent) {
                continue;
            }
            if (const std::uint32_t hit = child->HitTest(x, y, deep)) {
                return hit;
            }
        }
    }
    return handle;
}

bool CBkContainerWnd::PaintRegion(HDC dc, HRGN region) {
    // When the base answers false, the children are not painted either.
    if (!CBkWindow::PaintRegion(dc, region)) {
        return false;
    }
    // The saver covers the children's painting, so the text look selected for them stays within
    // this call.
    CDcStateSaver saver(dc);
    SelectTextLook(dc);
    for (const std::unique_ptr<CBkWindow>& child : children) {
        if (!(child->state & STATE_HIDDEN)) {
            child->PaintRegion(dc, region);
        }
    }
    return true;
}

bool CBkContainerWnd::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                    LRESULT& result) {
    switch (msg) {
    case WM_DESTROY:
        result = 0;
        DestroyChildren();
        return true;
    case WM_PAINT:
        result = 0;
        return true;
    case WM_SHOWWINDOW:
        CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
        // Real windows inside follow the new show state after the base has recorded it.
        ShowRealWindows(wParam != 0);
        return true;
    case WM_MOUSEMOVE: {
        result = 0;
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Every visible child that contains the point gets the move, overlapping ones included,
        // not only the topmost.
        for (const std::unique_ptr<CBkWindow>& child : children) {
            if (!(child->state & STATE_HIDDEN) && child->rect.Contains(point)) {
                SendElementMessage(child.get(), msg, wParam, lParam);
            }
        }
        return true;
    }
    default:
        return CBkWindow::HandleMessage(hwnd, msg, wParam, lParam, result);
    }
}

void CBkContainerWnd::ShowRealWindows(bool show) {
    // A child's real window shows only if the container is being shown, is visible all the way up,
    // and the child itself is not hidden.
    const bool visible = show && IsVisibleDeep();
    for (const std::unique_ptr<CBkWindow>& child : children) {
        child->ShowRealWindows(visible && !(child->state & STATE_HIDDEN));
    }
}

// All direct children are checked before any nested container, so a direct child wins over a
// deeper match with the same id.
CBkWindow* CBkContainerWnd::FindById(std::int32_t wantedId) {
    for (const std::unique_ptr<CBkWindow>& child : children) {
        if (child->id == wantedId) {
            return child.get();
        }
    }
    for (const std::unique_ptr<CBkWindow>& child : children) {
        if (child->IsContainer()) {
            if (CBkWindow* found = static_cast<CBkContainerWnd*>(child.get())->FindById(wantedId)) {
                return found;
            }
        }
    }
    return nullptr;
}

void CBkContainerWnd::LayoutChildren() {
    for (const std::unique_ptr<CBkWindow>& child : children) {
        LayoutChild(child.get());
    }
}

void CBkContainerWnd::LayoutChild(CBkWindow*) {}

RECT CBkContainerWnd::InnerArea() const {
    // For example, rect 0,0,100,50 with margins 4 and 2 gives 4,2,96,48.
    return {rect.left + style.xMargin, rect.top + style.yMargin, rect.right - style.xMargin,
            rect.bottom - style.yMargin};
}
