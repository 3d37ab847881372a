#include "bkwin/elements/BkImageButton.h"

// Picks the sub-image by priority: disabled wins over pushed, and pushed wins over hover.
int CBkImageBtnWnd::PaintedSubImage() const {
    if (state & STATE_DISABLED) {
        return 3;
    }
    if (state & STATE_PUSHED) {
        return 2;
    }
    return (state & STATE_HOVER) ? 1 : 0;
}
