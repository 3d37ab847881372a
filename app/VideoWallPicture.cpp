/*
 * Places each camera's frame in a square grid and draws it into a canvas. The canvas is the wall's
 * bitmap memory when UseCanvas supplied one, and otherwise a zeroed Mat made at the first frame.
 * GridSize picks 1 to 4 tiles a side from the camera count, and TileRect gives a camera's tile in
 * window coordinates. Draw scales the frame into a reused tile buffer and copies it into the
 * bottom-up canvas.
 */
#include "app/VideoWallPicture.h"

#include <opencv2/imgproc.hpp>

int CVideoWallPicture::GridSize(int cameraCount) {
    if (cameraCount == 1) {
        return 1;
    }
    if (cameraCount >= 2 && cameraCount <= 4) {
        return 2;
    }
    if (cameraCount >= 5 && cameraCount <= 9) {
        return 3;
    }
    if (cameraCount >= 10 && cameraCount <= 16) {
        return 4;
    }
    return 0;
}

RECT CVideoWallPicture::TileRect(int cameraIndex, int cameraCount, int width, int height) {
    const int grid = GridSize(cameraCount);
    if (grid == 0 || width / grid == 0 || height / grid == 0) {
        return {};
    }
    const int tileWidth = width / grid;
    const int tileHeight = height / grid;
    // Wraps any index into the grid, negatives too: on a 3×3 grid, index -1 gives cell 8 and index
    // 10 gives cell 1.
    const int cell = ((cameraIndex % (grid * grid)) + grid * grid) % (grid * grid);
    const int left = (cell % grid) * tileWidth;
    const int top = (cell / grid) * tileHeight;
    return {left, top, left + tileWidth, top + tileHeight};
}

void CVideoWallPicture::UseCanvas(cv::Mat canvas, const RECT& wallRect) {
    m_canvas = canvas;
    m_wallRect = wallRect;
}

bool CVideoWallPicture::Draw(const FrameWorkItem* item, const RECT& wallRect, cv::Rect* drawn) {
    if (!item || item->image.empty()) {
        return false;
    }
    if (m_canvas.empty()) {
        if (wallRect.IsEmpty()) {
            return false;
        }
        m_wallRect = wallRect;
        m_canvas = cv::Mat::zeros(wallRect.Height(), wallRect.Width(), item->image.type());
    }
    const int grid = GridSize(item->cameraCount);
    if (grid == 0 || item->image.type() != m_canvas.type()) {
        return false;
    }
    if (grid == 1) {
        // copyTo and resize write into the existing canvas memory because its size and type
        // already match, so a wrapped bitmap is filled rather than replaced.
        if (item->image.size() == m_canvas.size()) {
            item->image.copyTo(m_canvas);
        } else {
            cv::resize(item->image, m_canvas, m_canvas.size(), 0, 0, cv::INTER_LINEAR);
        }
        if (drawn) {
            *drawn = cv::Rect(0, 0, m_canvas.cols, m_canvas.rows);
        }
        return true;
    }
    // Camera indices beyond the grid (not expected from the controller) wrap into it rather
    // than writing outside the canvas.
    const RECT tileRect =
        TileRect(item->cameraIndex, item->cameraCount, m_wallRect.Width(), m_wallRect.Height());
    if (tileRect.IsEmpty()) {
        return false;
    }
    // One buffer per grid size 2 to 4. All tiles of a grid share one size, so the buffer is made
    // once.
    cv::Mat& tile = m_tiles[static_cast<std::size_t>(grid - 2)];
    if (tile.empty()) {
        tile.create(tileRect.Height(), tileRect.Width(), m_canvas.type());
    }
    cv::resize(item->image, tile, tile.size(), 0, 0, cv::INTER_LINEAR);
    // Canvas rows count from the bottom of the picture.
    const cv::Rect target(tileRect.left, m_wallRect.Height() - tileRect.bottom, tileRect.Width(),
                          tileRect.Height());
    // For example, a 160-row tile at window top 0 on a 480-row wall lands at canvas rows 320 to
    // 480.
    tile.copyTo(m_canvas(target));
    if (drawn) {
        *drawn = target;
    }
    return true;
}
