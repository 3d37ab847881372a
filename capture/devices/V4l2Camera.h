// A V4L2 capture device, reached through the device calls of IV4l2Api (libv4l2 for real
// devices). Frames are asked for as BGR24, which libv4l2 converts from whatever the device
// sends. When the device refuses to stream for lack of USB bandwidth (several webcams on one
// bus), the camera is opened again in its compressed format, MJPEG, and each frame is decoded
// to BGR here. Frames come from memory-mapped streaming buffers; a grab hands out the newest
// complete frame and skips damaged ones (flagged as an error, or larger than their buffer).
#pragma once

#include "capture/devices/CameraDevice.h"
#include "capture/devices/MjpegDecoder.h"
#include "capture/devices/V4l2Api.h"

#include <linux/videodev2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CV4l2Camera : public ICameraDevice {
public:
    CV4l2Camera(std::string devicePath, std::shared_ptr<IV4l2Api> api);
    ~CV4l2Camera() override;
    CV4l2Camera(const CV4l2Camera&) = delete;
    CV4l2Camera& operator=(const CV4l2Camera&) = delete;

    // Opens at the requested size or the nearest one the device offers; a device that offers
    // frames wider or higher than 8192 pixels is refused. Every failure is logged with its
    // reason.
    bool Open(int width, int height) override;
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    CameraFrameRate FrameRate() const override { return m_frameRate; }
    // Waits up to two seconds for a frame. False, with a log line, when the device is gone,
    // stays silent, or sends only damaged frames for about two seconds.
    bool Grab(cv::Mat& frame) override;
    // The sequence number of the newest frame dequeued, plus one.
    std::int64_t FramesSent() const override { return m_framesSent; }

    // The frames come as MJPEG and are decoded here.
    bool IsCompressed() const { return m_decoder != nullptr; }

private:
    struct MappedBuffer {
        void* start = nullptr;
        std::size_t length = 0;
    };
    enum class Opening { Streaming, NoBandwidth, Failed };

    Opening OpenAs(std::uint32_t pixelFormat, int width, int height);
    // The frame interval the driver negotiated for the format just set; unknown when it does
    // not tell.
    CameraFrameRate NegotiatedFrameRate();
    Opening StartStreaming();
    int Control(unsigned long request, void* argument);
    bool Dequeue(v4l2_buffer& buffer);
    // Copies or decodes a filled buffer into `frame`; false, naming the damage, when the frame
    // is damaged.
    bool Deliver(const v4l2_buffer& buffer, cv::Mat& frame, const char*& damage);
    // What a grab copies of an uncompressed frame: every line but the last at the full stride.
    std::size_t FrameExtent() const;
    // Ends streaming after a failure that leaves the device unusable.
    bool Lost(const char* reason);
    void Release();

    std::string m_devicePath;
    std::shared_ptr<IV4l2Api> m_api;
    int m_fd = -1;
    int m_width = 0;
    int m_height = 0;
    std::size_t m_bytesPerLine = 0;
    CameraFrameRate m_frameRate;
    bool m_streaming = false;
    std::vector<MappedBuffer> m_buffers;
    std::unique_ptr<CMjpegDecoder> m_decoder;
    std::int64_t m_framesSent = 0;
    // Damaged frames are logged once per opening: a camera may send many.
    bool m_damageLogged = false;
};
