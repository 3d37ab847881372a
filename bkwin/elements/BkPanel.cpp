/*
 * Lays out a div's children after each position change. The container first settles its own
 * rectangle, then FlowChildren offers each visible child a position and available size through
 * WM_WINDOWPOSCHANGED, reads back the rectangle the child chose, and shifts it afterwards for
 * alignment. A Placement records each offer, so a shift repeats it elsewhere with the same
 * available size.
 */
#include "bkwin/elements/BkPanel.h"

#include <algorithm>
#include <vector>

namespace {

// One placement: the position and the available size the child measured itself against.
// Moving a child repeats the placement elsewhere with the same available size, so its size
// and the layout of its own children stay the same.
struct Placement {
    CBkWindow* child;
    int x;
    int y;
    int cx;
    int cy;

    void Apply() const {
        WINDOWPOS pos;
        pos.x = x;
        pos.y = y;
        pos.cx = cx;
        pos.cy = cy;
        // The child picks its own rectangle from this message; callers read child->rect right
        // after it.
        SendElementMessage(child, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
    }
    void MoveBy(int dx, int dy) {
        if (dx != 0 || dy != 0) {
            x += dx;
            y += dy;
            Apply();
        }
    }
};

// Example: free space 40 gives 20 for the middle value, 40 for the far value, otherwise 0. A
// negative free space, when a child is larger than its room, shifts it up or left by the same
// rules.
int AlignOffset(int free, int align, int middle, int far) {
    if (align == middle) {
        return free / 2;
    }
    return align == far ? free : 0;
}

} // namespace

bool CBkPanel::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg == WM_WINDOWPOSCHANGED) {
        CBkContainerWnd::HandleMessage(hwnd, msg, wParam, lParam, result);
        FlowChildren();
        return true;
    }
    return CBkContainerWnd::HandleMessage(hwnd, msg, wParam, lParam, result);
}

void CBkPanel::FlowChildren() {
    const RECT inner = InnerArea();
    std::vector<Placement> line;
    int x = inner.left;
    int lineTop = inner.top;
    int lineHeight = 0;
    const auto finishLine = [&] {
        // A line is never shorter than lineSpacing, even when all its children are.
        const int height = std::max(lineHeight, style.lineSpacing);
        for (Placement& placed : line) {
            // Example: line height 30, child height 10: VALIGN_BOTTOM moves it down 20,
            // VALIGN_MIDDLE down 10.
            placed.MoveBy(0, AlignOffset(height - placed.child->rect.Height(), placed.child->vAlign,
                                         VALIGN_MIDDLE, VALIGN_BOTTOM));
        }
        line.clear();
        lineTop += height;
        x = inner.left;
        lineHeight = 0;
    };
    for (const std::unique_ptr<CBkWindow>& owned : children) {
        CBkWindow* child = owned.get();
        if (child->state & STATE_HIDDEN) {
            continue;
        }
        if (child->posFlags & POS_FLOATING) {
            // A floating child is measured against the whole inner area; it takes no room in the
            // line and leaves the flow cursor where it was.
            Placement placed{child, inner.left, inner.top, inner.Width(), inner.Height()};
            placed.Apply();
            placed.MoveBy(AlignOffset(inner.Width() - child->rect.Width(), child->hAlign,
                                      HALIGN_CENTER, HALIGN_RIGHT),
                          AlignOffset(inner.Height() - child->rect.Height(), child->vAlign,
                                      VALIGN_MIDDLE, VALIGN_BOTTOM));
            continue;
        }
        // The first offer gives everything from the cursor to the inner right and bottom edges.
        Placement placed{child, x, lineTop, int(inner.right) - x, int(inner.bottom) - lineTop};
        placed.Apply();
        // A child that overflows while first on its line stays there, so a child wider than the
        // panel gets a line of its own instead of wrapping again.
        if (!line.empty() && child->rect.right > inner.right) {
            finishLine();
            // Offered again at the start of the new line with the full inner width, since its size
            // may depend on the room offered.
            placed = {child, x, lineTop, inner.Width(), int(inner.bottom) - lineTop};
            placed.Apply();
        }
        line.push_back(placed);
        lineHeight = std::max(lineHeight, int(child->rect.Height()));
        // The cursor follows the rectangle the child actually took, not the width it was offered.
        x = child->rect.right + style.spacing;
    }
    if (!line.empty()) {
        finishLine();
    }
}
