// One opened camera behind CCameraDS: a synthetic test camera or a V4L2 device.
#pragma once

#include <cstdint>

#include <opencv2/core.hpp>

// Frames per second as a fraction (30000 / 1001 for NTSC rates); zero when unknown.
struct CameraFrameRate {
    int frames = 0;
    int seconds = 1;

    bool IsKnown() const { return frames > 0 && seconds > 0; }
    friend bool operator==(const CameraFrameRate&, const CameraFrameRate&) = default;
};

class ICameraDevice {
public:
    virtual ~ICameraDevice() = default;

    // Opens at the requested size, or at the nearest size the camera offers; false when the
    // camera cannot be opened or refuses the size.
    virtual bool Open(int width, int height) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The rate the camera delivers at, as it negotiated it when opened; unknown when the
    // camera does not tell.
    virtual CameraFrameRate FrameRate() const = 0;
    // Waits for the next frame and writes it, 8-bit BGR top row first, into `frame` (which is
    // reallocated only when its size or type differs). False when no frame comes.
    virtual bool Grab(cv::Mat& frame) = 0;
    // Frames the camera sent since it was opened, by its own count: also those a grab skipped
    // for a newer one, that came damaged, or that the camera dropped for want of a buffer.
    virtual std::int64_t FramesSent() const = 0;
};
