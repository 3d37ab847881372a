/*
 * Joins the CDStatic window, the picture composer and the camera statuses. MakeCanvas creates a
 * DIB section of the window's size, hands its pixel memory to CVideoWallPicture as the canvas and
 * sets it as the window's bitmap. OnVideoFrame then draws each frame into that memory and
 * invalidates only the changed rectangle. Statuses are drawn by PaintStatuses as the window's
 * overlay, placed in the grid of m_statusCameraCount.
 */
#include "app/VideoWall.h"

#include "platform/controls/Static.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Paint.h"
#include "platform/core/Window.h"
#include "platform/draw/Gdi.h"

#include <algorithm>

namespace {

// The status band's height at most: one line of the caption font with a margin.
constexpr int kStatusBandHeight = 24;

} // namespace

CVideoWall::~CVideoWall() {
    // The window lets go of the bitmap before the bitmap goes.
    if (IsWindow(m_window.Handle())) {
        SendMessage(m_window.Handle(), STM_SETIMAGE, IMAGE_BITMAP, 0);
    }
}

bool CVideoWall::Create(HWND parent, UINT controlId) {
    m_window.SetOverlay([this](HDC hdc, const RECT& client) { PaintStatuses(hdc, client); });
    return m_window.Create(parent, controlId);
}

void CVideoWall::SetCameraStatus(int cameraIndex, int cameraCount, const WString& text) {
    if (cameraCount != m_statusCameraCount) {
        // Another grid: the statuses drawn in the old one's tiles go away with it.
        InvalidateRect(m_window.Handle(), nullptr, false);
        m_statusCameraCount = cameraCount;
    }
    m_statuses[cameraIndex] = text;
    InvalidateStatus(cameraIndex);
}

void CVideoWall::ClearCameraStatus(int cameraIndex) {
    if (m_statuses.erase(cameraIndex) != 0) {
        InvalidateStatus(cameraIndex);
    }
}

void CVideoWall::ClearCameraStatuses() {
    m_statuses.clear();
    InvalidateRect(m_window.Handle(), nullptr, false);
}

void CVideoWall::InvalidateStatus(int cameraIndex) const {
    RECT client;
    if (!GetClientRect(m_window.Handle(), &client)) {
        return;
    }
    // Uses the status grid's camera count, not a frame's. For example, camera 4 of 6 on a 640×480
    // client gets the tile 213,160 to 426,320.
    const RECT tile = CVideoWallPicture::TileRect(cameraIndex, m_statusCameraCount, client.Width(),
                                                  client.Height());
    if (!tile.IsEmpty()) {
        // Erase is off: the bitmap copy repaints the tile under the band, which also removes a
        // cleared status.
        InvalidateRect(m_window.Handle(), &tile, false);
    }
}

void CVideoWall::PaintStatuses(HDC hdc, const RECT& client) const {
    if (m_statuses.empty()) {
        return;
    }
    const HFONT previousFont = SelectObject(
        hdc, m_statusFont ? m_statusFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    const COLORREF previousText = SetTextColor(hdc, kStatusText);
    const COLORREF previousFace = SetBkColor(hdc, kStatusFace);
    const int previousMode = SetBkMode(hdc, TRANSPARENT);
    for (const auto& [camera, text] : m_statuses) {
        const RECT tile = CVideoWallPicture::TileRect(camera, m_statusCameraCount, client.Width(),
                                                      client.Height());
        if (tile.IsEmpty()) {
            continue;
        }
        // At most 24 pixels high along the tile's bottom, and never above the tile's top. A
        // 160-pixel tile starting at 0 gets the band 136 to 160, while a 20-pixel tile is covered
        // whole.
        RECT band{tile.left, std::max(tile.top, tile.bottom - kStatusBandHeight), tile.right,
                  tile.bottom};
        // Fills the band with kStatusFace; the text is then drawn on it with a transparent
        // background.
        ExtTextOut(hdc, 0, 0, ETO_OPAQUE, &band, L"");
        DrawText(hdc, text, &band,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    SetBkMode(hdc, previousMode);
    SetBkColor(hdc, previousFace);
    SetTextColor(hdc, previousText);
    SelectObject(hdc, previousFont);
}

bool CVideoWall::MakeCanvas() {
    RECT wall;
    if (!GetWindowRect(m_window.Handle(), &wall) || wall.IsEmpty()) {
        return false;
    }
    BITMAPINFO info;
    // A positive height makes the section bottom-up, so canvas row 0 is the picture's bottom row.
    info.bmiHeader.biWidth = wall.Width();
    info.bmiHeader.biHeight = wall.Height(); // bottom-up, as the canvas is
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    CGdiHandle<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits));
    if (!bitmap || !bits) {
        return false;
    }
    // The bitmap's pixels start black, as a new canvas does.
    m_picture.UseCanvas(cv::Mat(wall.Height(), wall.Width(), CV_8UC3, bits,
                                std::size_t(DibStride(wall.Width(), 24))),
                        wall);
    m_wallRect = wall;
    // m_bitmap owns the bitmap and the window only borrows it, which is why the destructor sets
    // the window's image back to 0.
    m_bitmap = std::move(bitmap);
    SendMessage(m_window.Handle(), STM_SETIMAGE, IMAGE_BITMAP,
                reinterpret_cast<LPARAM>(m_bitmap.Get()));
    return true;
}

void CVideoWall::OnVideoFrame(const FrameWorkItem* item) {
    if (!item || item->image.empty() || item->image.type() != CV_8UC3) {
        return;
    }
    // The canvas is made only once, so a later resize of the window does not remake it.
    if (!m_bitmap && !MakeCanvas()) {
        return;
    }
    cv::Rect drawn;
    if (!m_picture.Draw(item, m_wallRect, &drawn)) {
        return;
    }
    // Canvas rows count from the bottom of the picture; the window's from the top.
    const int height = m_wallRect.Height();
    // For example, on a 480-row wall, drawn y 320 with height 160 gives window rows 0 to 160.
    const RECT changed{drawn.x, height - drawn.y - drawn.height, drawn.x + drawn.width,
                       height - drawn.y};
    InvalidateRect(m_window.Handle(), &changed, false);
}
