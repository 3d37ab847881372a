/*
 * Fills a skinned dialog layout with a message, a caption, footer buttons, an icon and an optional
 * check box, then runs it and returns the id of the button that ended it. Each Show call follows
 * the same order: LoadBoxLayout clears the caption and check state left by the last showing, then
 * the message content is stored, then SetCaption, then BuildFooter, which builds the buttons from
 * string templates and sets the icon and the check box, and last Finish. The fields are stored
 * before Finish because FitToMessage reads them at WM_INITDIALOG to size the window. During the
 * run, ProcessWindowMessage passes view clicks to OnClick, which ends the box with the element's
 * id or records the check box state.
 */
#include "bkwin/dialog/BkMsgBox.h"

#include "bkwin/resources/BkMarkupText.h"

#include "bkwin/elements/BkElementNotify.h"
#include "bkwin/resources/BkFontPool.h"
#include "bkwin/resources/BkResource.h"
#include "bkwin/resources/BkString.h"
#include "bkwin/skins/BkStylePool.h"
#include "platform/base/Utf8.h"
#include "platform/core/Input.h"
#include "platform/core/Window.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawText.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Element ids shared by every box layout. The markup panel and the button group get their children
// from generated markup.
constexpr std::int32_t kTitleText = 60004;
constexpr std::int32_t kIcon = 60005;
constexpr std::int32_t kPlainText = 60006;
constexpr std::int32_t kCheckBox = 60007;
constexpr std::int32_t kButtonGroup = 60008;
constexpr std::int32_t kMarkupPanel = 60016;

constexpr std::int32_t kMarkupLayout = 106;
constexpr std::int32_t kButtonTemplate = 17; // id, left, right, caption
constexpr std::int32_t kGroupTemplate = 26;  // half width, half width, buttons
// Flag bit 31. When it is set, AddStandardButtons leaves m_buttons exactly as the caller built
// them with AddButton.
constexpr UINT kNoStandardButtons = 0x80000000u;
constexpr std::int32_t kProgramIcon = 100;

// Pixel sizes: the gap between footer buttons, the smallest measured button, the line spacing of
// ShowLinesMsgBox, and the smallest window that FitToMessage allows.
constexpr int kButtonGap = 20;
constexpr int kMinButtonWidth = 80;
constexpr int kLineHeight = 18;
constexpr int kMinWidth = 320;
constexpr int kMinHeight = 130;

// Holds the BkString id of a button's caption and the result the box returns when that button is
// clicked.
struct StandardButton {
    std::int32_t stringId;
    std::int32_t result;
};
const StandardButton kOk{18, IDOK};
const StandardButton kCancel{19, IDCANCEL};
const StandardButton kAbort{20, IDABORT};
const StandardButton kRetry{21, IDRETRY};
const StandardButton kIgnore{22, IDIGNORE};
const StandardButton kYes{23, IDYES};
const StandardButton kNo{24, IDNO};
const StandardButton kContinue{25, IDCONTINUE};

// By the low four bits of the flags; 7 to 15 have none.
const std::vector<StandardButton> kButtonSets[] = {
    {kOk},       {kOk, kCancel},    {kAbort, kRetry, kIgnore},    {kYes, kNo, kCancel},
    {kYes, kNo}, {kRetry, kCancel}, {kCancel, kRetry, kContinue},
};

WString Number(int value) {
    return std::to_wstring(value);
}

// The rectangle DrawText would fill with the text in the style's font (the default font when
// the style has none), measured inside `box`.
RECT MeasureText(const BkStyle& style, const WString& text, RECT box, UINT format) {
    CMemoryDC dc;
    SelectObject(dc, style.font ? style.font : BkFontPool::Instance().GetFont(0));
    // With DT_CALCRECT, DrawText only moves the box's right and bottom edges to fit the text and
    // draws nothing.
    DrawText(dc, text, &box, format | DT_CALCRECT);
    return box;
}

} // namespace

CBkSafeMsgBox::CBkSafeMsgBox() : CBkDialogImpl<CBkSafeMsgBox>(0) {}

bool CBkSafeMsgBox::LoadBoxLayout(std::int32_t layout) {
    std::string xml;
    if (!LoadSkinResource(layout, L"xml", xml) || !LoadLayer(xml)) {
        return false;
    }
    // A box object can be shown more than once, so the caption and check state from a previous
    // showing are cleared here.
    m_caption.clear();
    m_showCheck = false;
    m_checkState = 0;
    return true;
}

std::int32_t CBkSafeMsgBox::ShowMsgBox(const WString& text, const WString* caption, UINT flags,
                                       int* checkState, HWND owner) {
    // Returns -1 so that a layout failure can be told apart from 0, which means the window could
    // not be created.
    if (!LoadBoxLayout(boxLayoutId)) {
        return -1;
    }
    m_useMessageRect = false;
    m_text = text;
    m_flags = flags;
    // Uses the plain text element and hides the markup panel, the reverse of ShowMarkupMsgBox.
    view.ShowElement(kMarkupPanel, false);
    view.ShowElement(kPlainText, true);
    view.SetElementText(kPlainText, text);
    SetCaption(caption);
    BuildFooter(checkState != nullptr);
    // Always runs modally, whatever `modal` is set to.
    return Finish(true, checkState, owner);
}

std::int32_t CBkSafeMsgBox::ShowMarkupMsgBox(const WString& markup, const RECT* messageRect,
                                             const WString* caption, UINT flags, int* checkState,
                                             HWND owner) {
    // The rectangle is required because FitToMessage uses it as the message size instead of
    // measuring the markup.
    if (!messageRect || !LoadBoxLayout(kMarkupLayout)) {
        return -1;
    }
    m_useMessageRect = true;
    m_messageRect = *messageRect;
    m_text = markup;
    m_flags = flags;
    view.ShowElement(kMarkupPanel, true);
    view.ShowElement(kPlainText, false);
    // The element loader takes UTF-8. A refusal here returns -1 even though the layout has already
    // loaded.
    if (!view.LoadElementChildren(kMarkupPanel, WideToUtf8(markup))) {
        return -1;
    }
    SetCaption(caption);
    BuildFooter(checkState != nullptr);
    // When `modal` is off, this returns 0 at once and writes back the current check state, which
    // LoadBoxLayout reset to 0.
    return Finish(modal, checkState, owner);
}

std::int32_t CBkSafeMsgBox::ShowLinesMsgBox(const WString& text, UINT flags, int* checkState,
                                            HWND owner) {
    std::vector<WString> lines;
    // The trailing newline lets the loop find the last line, and empty spans are skipped. For
    // example, "a\n\nb" gives the lines "a" and "b".
    const WString all = text + L"\n";
    for (std::size_t start = 0, end; (end = all.find(L'\n', start)) != WString::npos;
         start = end + 1) {
        if (end > start) {
            lines.push_back(all.substr(start, end - start));
        }
    }
    if (lines.empty()) {
        return -1;
    }
    const BkStyle& style = BkStylePool::Instance().Get("msgtext");
    WString markup;
    LONG widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Three lines sit at tops 0, 18 and 36; a single line sits at 10.
        const int top = lines.size() == 1 ? 10 : int(i) * kLineHeight;
        markup += L"<text pos=\"0," + Number(top) + L"\">" + EscapeMarkup(lines[i]) + L"</text>";
        // Each line is measured inside a 1000 by 1000 box with the style's text mode, and the
        // widest result is kept.
        widest = std::max(widest,
                          MeasureText(style, lines[i], {0, 0, 1000, 1000}, style.textmode).Width());
    }
    // For example, three lines with the widest 200 pixels give {0,0,210,54}. The caption is null,
    // so FitToMessage takes the window's own title.
    const RECT area{0, 0, widest + 10, LONG(lines.size()) * kLineHeight};
    return ShowMarkupMsgBox(markup, &area, nullptr, flags, checkState, owner);
}

void CBkSafeMsgBox::SetCaption(const WString* caption) {
    if (!caption) {
        return;
    }
    m_caption = *caption;
    // The window usually does not exist yet at this point. FitToMessage then sets the title at
    // WM_INITDIALOG.
    if (IsWindow(Window())) {
        SetWindowText(Window(), m_caption);
    }
    view.SetElementText(kTitleText, m_caption);
}

void CBkSafeMsgBox::AddButton(const WString& caption, std::int32_t id, int width) {
    // The width is the caption's measured width plus both margins, with a floor of 80. For
    // example, 40 pixels of text plus 2×10 margin gives 60, which rises to 80.
    if (width == 0) {
        const BkStyle& style = BkStylePool::Instance().Get("normalbtn");
        width =
            std::max(int(MeasureText(style, caption, {0, 0, 1000, 1000}, style.textmode).Width()) +
                         2 * style.xMargin,
                     kMinButtonWidth);
    }
    m_buttons.push_back({caption, id, width});
}

void CBkSafeMsgBox::AddStandardButtons() {
    if (m_flags & kNoStandardButtons) {
        return;
    }
    // Clearing also drops any buttons the caller added with AddButton.
    m_buttons.clear();
    // The low four bits select the set. For example, MB_YESNO (4) gives Yes then No, and values 7
    // to 15 leave the footer empty.
    const UINT set = m_flags & MB_TYPEMASK;
    if (set < std::size(kButtonSets)) {
        for (const StandardButton& button : kButtonSets[set]) {
            AddButton(BkString::Instance().Text(button.stringId), button.result, 0);
        }
    }
}

void CBkSafeMsgBox::BuildFooter(bool withCheck) {
    AddStandardButtons();
    // Adds each button's width plus a 20-pixel gap before every button after the first. For
    // example, two 80-pixel buttons total 180.
    int total = 0;
    for (const CButton& button : m_buttons) {
        total += (total ? kButtonGap : 0) + button.width;
    }
    const WString buttonTemplate = BkString::Instance().Text(kButtonTemplate);
    WString markup;
    // Buttons are laid out left to right; two 80-pixel buttons span 0–80 and 100–180.
    int left = 0;
    for (const CButton& button : m_buttons) {
        markup += FillStringTemplate(buttonTemplate,
                                     {Number(button.id), Number(left), Number(left + button.width),
                                      EscapeMarkup(button.caption)});
        left += button.width + kButtonGap;
    }
    // The group template gets half the total width twice, then the buttons' markup. For example, a
    // total of 180 fills in "90", "90".
    const WString group = FillStringTemplate(BkString::Instance().Text(kGroupTemplate),
                                             {Number(total / 2), Number(total / 2), markup});
    view.LoadElementChildren(kButtonGroup, WideToUtf8(group));

    SetIcon();
    // A visible check box also makes FitToMessage add 20 pixels of height.
    if (withCheck) {
        m_showCheck = true;
    } else {
        view.ShowElement(kCheckBox, false);
    }
}

void CBkSafeMsgBox::SetIcon() {
    const UINT icon = m_flags & MB_ICONMASK;
    if (icon == 0) {
        view.ShowElement(kIcon, false);
    } else if (icon <= MB_ICONASTERISK) {
        // The system icons 32513 to 32516 (error, question, warning, information).
        view.SetElementAttribute(kIcon, "src", std::to_string(32512 + icon / 0x10));
    } else {
        // Any icon value in the mask above MB_ICONASTERISK shows the program's own icon resource,
        // with oem set to "0".
        view.SetElementAttribute(kIcon, "src", std::to_string(kProgramIcon));
        view.SetElementAttribute(kIcon, "oem", "0");
    }
}

std::int32_t CBkSafeMsgBox::Finish(bool runModal, int* checkState, HWND owner) {
    const std::int32_t result = runModal ? RunModal(owner) : 0;
    // Written after the run so that it holds the state from the last click on the check box.
    if (checkState) {
        *checkState = m_checkState;
    }
    return result;
}

void CBkSafeMsgBox::EndMsgBox(std::int32_t id) {
    EndModal(id);
    // A box that is not modal stays created and is only hidden, so it can be shown again.
    if (!modal && IsWindow(Window())) {
        ShowWindow(Window(), SW_HIDE);
    }
}

bool CBkSafeMsgBox::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                         LRESULT& result) {
    if (msg == WM_INITDIALOG) {
        // Sizing happens at WM_INITDIALOG, before the dialog appears. The message then goes on to
        // the dialog handlers below.
        FitToMessage(hwnd);
    } else if (msg == WM_NOTIFY && wParam == VIEW_CTRL_ID) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Only element clicks from the view control are consumed here; other notifications go on
        // to the handlers below.
        if (header->idFrom == VIEW_CTRL_ID && header->code == NOTIFY_ELEMENT_CLICK) {
            const auto* click = reinterpret_cast<const ElementNotify*>(lParam);
            OnClick(click->itemId, click->itemTag);
            result = 0;
            return true;
        }
    }
    // Dialog handling is tried first, then the round-rect frame.
    return ProcessDialogMessage(hwnd, msg, wParam, lParam, result) ||
           ProcessRoundRectMessage(hwnd, msg, wParam, lParam, result);
}

void CBkSafeMsgBox::OnClick(std::uint32_t itemId, const char* tag) {
    // The keyboard's Enter and Esc and closing carry no tag: they neither end the box nor
    // change its result.
    const std::string_view name = tag ? tag : "";
    // A "button" or "imgbtn" click returns that element's id. A check box click stores the
    // element's current checked state as 0 or 1.
    if (name == "button" || name == "imgbtn") {
        EndMsgBox(std::int32_t(itemId));
    } else if (itemId == std::uint32_t(kCheckBox)) {
        m_checkState = view.IsElementChecked(kCheckBox) ? 1 : 0;
    }
}

void CBkSafeMsgBox::FitToMessage(HWND hwnd) {
    RECT work;
    MONITORINFO monitor;
    // Uses the work area of the window's monitor, or the client rectangle if that fails.
    if (GetMonitorInfo(hwnd, &monitor)) {
        work = monitor.rcWork;
    } else {
        GetClientRect(hwnd, &work);
    }
    // With no caption given, the box keeps the layout's own window title; otherwise the caption
    // replaces it.
    if (m_caption.empty()) {
        m_caption = GetWindowText(hwnd);
    } else {
        SetWindowText(hwnd, m_caption);
    }
    const RECT workSize{0, 0, work.Width(), work.Height()};

    // The title is measured with format 0 inside the work-area size, and 100 pixels are added.
    RECT title = MeasureText(BkStylePool::Instance().Get("dlgtitle"), m_caption, workSize, 0);
    title.right += 100;

    RECT message = m_messageRect;
    if (!m_useMessageRect) {
        const BkStyle& style = BkStylePool::Instance().Get("msgtext");
        message = MeasureText(style, m_text, workSize, style.textmode);
    }
    // For example, a 200×54 message with no check box becomes 300×174. The window is then
    // max(title, 300, 320) wide and 174 high.
    message.right += 100;
    message.bottom += 120 + (m_showCheck ? 20 : 0);

    const int width = std::max({int(title.right), int(message.right), kMinWidth});
    const int height = std::max(int(message.bottom), kMinHeight);
    // Moves the window to the work area's top-left corner without changing z-order, activation or
    // drawing.
    SetWindowPos(hwnd, nullptr, work.left, work.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

std::int32_t MsgBox(const WString& text, const WString* caption, UINT flags, int* checkState,
                    HWND owner) {
    // The box lives on the stack for one modal run and is destroyed on return.
    CBkSafeMsgBox box;
    return box.ShowMsgBox(text, caption, flags, checkState, owner);
}

std::int32_t MsgBoxLines(const WString& text, UINT flags, int* checkState, HWND owner) {
    // Uses the CBkSafeMsgBox2 class; it runs modally because `modal` starts true.
    CBkSafeMsgBox2 box;
    return box.ShowLinesMsgBox(text, flags, checkState, owner);
}
