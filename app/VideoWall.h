// The video tab's wall: the CDStatic window and the picture composed from the frames of every
// camera. The canvas is the pixel memory of the window's bitmap itself (a bottom-up 24-bit
// device-independent bitmap), so a frame is drawn into its tile once and only that tile is
// repainted: nothing of the rest of the wall is copied per frame. A camera with a lasting
// problem has its status drawn over its tile, whatever the tile shows, until it is cleared.
#pragma once

#include "app/DStatic.h"
#include "app/VideoWallPicture.h"
#include "platform/draw/Bitmap.h"

#include <map>

class CVideoWall {
public:
    CVideoWall() = default;
    CVideoWall(const CVideoWall&) = delete;
    CVideoWall& operator=(const CVideoWall&) = delete;
    ~CVideoWall();

    // Creates the wall window as a child of `parent`.
    bool Create(HWND parent, UINT controlId);
    HWND Handle() const { return m_window.Handle(); }

    // Draws the item (borrowed for the call) into its camera's tile and repaints that tile.
    // The canvas is made at the first item with the window's size at that moment.
    void OnVideoFrame(const FrameWorkItem* item);

    // Shows `text` on the tile of camera `cameraIndex` of a session of `cameraCount` cameras
    // until cleared: a band along the tile's bottom in the client's colours (the dark red of
    // its captions on its pale panel face), in `font` (not owned; the system font when null).
    void SetCameraStatus(int cameraIndex, int cameraCount, const WString& text);
    void ClearCameraStatus(int cameraIndex);
    // Every camera's status goes (a new session).
    void ClearCameraStatuses();
    void SetStatusFont(HFONT font) { m_statusFont = font; }

    static constexpr COLORREF kStatusText = RGB(0x80, 0x00, 0x00);
    static constexpr COLORREF kStatusFace = RGB(0xFB, 0xFC, 0xFD);

private:
    bool MakeCanvas();
    void PaintStatuses(HDC hdc, const RECT& client) const;
    // Repaints the tile of a camera's status.
    void InvalidateStatus(int cameraIndex) const;

    CDStatic m_window;
    RECT m_wallRect{};
    CGdiHandle<HBITMAP> m_bitmap; // the window's bitmap, whose pixels are the canvas
    CVideoWallPicture m_picture;
    std::map<int, WString> m_statuses;
    int m_statusCameraCount = 0;
    HFONT m_statusFont = nullptr;
};
