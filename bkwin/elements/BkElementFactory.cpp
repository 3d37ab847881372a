/*
 * Builds elements from XML tags. Each row of a fixed table pairs an element class's kTag with a
 * Make instantiation for that class. CreateElementByTag scans the table in order and returns a new
 * element from the first row whose tag matches, or null.
 */
#include "bkwin/elements/BkElementFactory.h"

#include "bkwin/elements/BkButton.h"
#include "bkwin/elements/BkCheckBox.h"
#include "bkwin/elements/BkComboBox.h"
#include "bkwin/elements/BkDialog.h"
#include "bkwin/elements/BkDialogFile.h"
#include "bkwin/elements/BkDrawFileIcon.h"
#include "bkwin/elements/BkEdit.h"
#include "bkwin/elements/BkIconElement.h"
#include "bkwin/elements/BkImageButton.h"
#include "bkwin/elements/BkImageListH.h"
#include "bkwin/elements/BkImg.h"
#include "bkwin/elements/BkLine.h"
#include "bkwin/elements/BkLink.h"
#include "bkwin/elements/BkMemoryImage.h"
#include "bkwin/elements/BkProgress.h"
#include "bkwin/elements/BkRadioBox.h"
#include "bkwin/elements/BkRealWnd.h"
#include "bkwin/elements/BkRichText.h"
#include "bkwin/elements/BkTabCtrl.h"
#include "bkwin/elements/BkText.h"

#include <array>

namespace {

// Each instantiation gives a table row a plain function pointer, which lets the tag table be
// constexpr.
template <class T> std::unique_ptr<CBkWindow> Make() {
    return std::make_unique<T>();
}

struct TagEntry {
    std::string_view tag;
    std::unique_ptr<CBkWindow> (*create)();
};

// Tried in order; each element class adds its tag here.
constexpr std::array kTags{
    TagEntry{CBkDialog::kTag, &Make<CBkDialog>},
    TagEntry{CBkDialogFile::kTag, &Make<CBkDialogFile>},
    TagEntry{CBkStatic::kTag, &Make<CBkStatic>},
    TagEntry{CBkLink::kTag, &Make<CBkLink>},
    TagEntry{CBkButton::kTag, &Make<CBkButton>},
    TagEntry{CBkImageWnd::kTag, &Make<CBkImageWnd>},
    TagEntry{CBkImageBtnWnd::kTag, &Make<CBkImageBtnWnd>},
    TagEntry{CBkCheckBox::kTag, &Make<CBkCheckBox>},
    TagEntry{CBkRadioBox::kTag, &Make<CBkRadioBox>},
    TagEntry{CBkRichText::kTag, &Make<CBkRichText>},
    TagEntry{CBkProgress::kTag, &Make<CBkProgress>},
    TagEntry{CBkLine::kTag, &Make<CBkLine>},
    TagEntry{CBkIconWnd::kTag, &Make<CBkIconWnd>},
    TagEntry{CBkTabCtrl::kTag, &Make<CBkTabCtrl>},
    TagEntry{CBkRealWnd::kTag, &Make<CBkRealWnd>},
    TagEntry{CBkImageListHWnd::kTag, &Make<CBkImageListHWnd>},
    TagEntry{CBkMemoryImage::kTag, &Make<CBkMemoryImage>},
    TagEntry{CBkDrawFileIcon::kTag, &Make<CBkDrawFileIcon>},
    TagEntry{CBkEdit::kTag, &Make<CBkEdit>},
    TagEntry{CbkCombo::kTag, &Make<CbkCombo>},
};

} // namespace

std::unique_ptr<CBkWindow> CreateElementByTag(std::string_view tag) {
    // The 20 rows are scanned linearly with exact, case-sensitive comparison. If two classes
    // shared a tag, the earlier row would always win.
    for (const TagEntry& entry : kTags) {
        if (entry.tag == tag) {
            return entry.create();
        }
    }
    // Any tag that matches no row yields null, and the caller decides what to do with such a
    // child.
    return nullptr;
}
