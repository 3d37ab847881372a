/*
 * Drives one V4L2 capture device through IV4l2Api. Open tries BGR24 first and reopens as MJPEG
 * only when the stream is refused for lack of bandwidth. OpenAs sets the format and reads the
 * negotiated rate, then StartStreaming maps and queues the buffers before turning the stream on.
 * Grab waits for a filled buffer, drains any older ones so that only the newest is delivered,
 * copies or decodes it, and requeues every buffer it took. Lost marks the stream dead so that
 * later grabs fail at once. Release stops the stream, unmaps the buffers and closes the device,
 * both before reopening and on destruction.
 */
#include "capture/devices/V4l2Camera.h"

#include "log/Log.h"

#include <fcntl.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// This is the count asked of the driver. The driver may grant another count, which StartStreaming
// uses as granted.
constexpr unsigned kBufferCount = 4;
// The largest frame side taken from a device: no camera sends more, and every size computed
// from a frame's sides (in bytes, in pixels, in the encoder's blocks) stays far below int's
// range.
constexpr std::uint32_t kMaxFrameSide = 8192;
// A device that sends nothing for this long counts as gone.
constexpr std::chrono::seconds kFrameTimeout{2};
// Damaged frames in a row for this long end the stream.
constexpr int kDamagedSeconds = 2;

// Turns an errno value into its text for the log lines.
std::string ErrorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

} // namespace

CV4l2Camera::CV4l2Camera(std::string devicePath, std::shared_ptr<IV4l2Api> api)
    : m_devicePath(std::move(devicePath)), m_api(std::move(api)) {}

CV4l2Camera::~CV4l2Camera() {
    Release();
}

// Retries a request that a signal interrupted. Any other failure returns -1 with errno kept for
// the caller to log.
int CV4l2Camera::Control(unsigned long request, void* argument) {
    int result = 0;
    do {
        result = m_api->Ioctl(m_fd, request, argument);
    } while (result == -1 && errno == EINTR);
    return result;
}

bool CV4l2Camera::Open(int width, int height) {
    const Opening uncompressed = OpenAs(V4L2_PIX_FMT_BGR24, width, height);
    // Any outcome other than a bandwidth refusal is final, so a device that fails in BGR24 for
    // another reason is never tried as MJPEG.
    if (uncompressed != Opening::NoBandwidth) {
        return uncompressed == Opening::Streaming;
    }
    // The bus (shared with other webcams) cannot carry the uncompressed stream; the camera's
    // MJPEG needs a fraction of that bandwidth.
    LogMessage("Camera %s: not enough USB bandwidth to stream %dx%d uncompressed, trying MJPEG\n",
               m_devicePath.c_str(), width, height);
    const Opening compressed = OpenAs(V4L2_PIX_FMT_MJPEG, width, height);
    if (compressed == Opening::NoBandwidth) {
        LogMessage("Camera %s: not enough USB bandwidth to stream %dx%d, not even as MJPEG\n",
                   m_devicePath.c_str(), width, height);
    }
    return compressed == Opening::Streaming;
}

CameraFrameRate CV4l2Camera::NegotiatedFrameRate() {
    v4l2_streamparm parameters{};
    parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Without V4L2_CAP_TIMEPERFRAME the reported interval carries no meaning, so the rate stays
    // unknown.
    if (Control(VIDIOC_G_PARM, &parameters) < 0 ||
        !(parameters.parm.capture.capability & V4L2_CAP_TIMEPERFRAME)) {
        return {};
    }
    const v4l2_fract interval = parameters.parm.capture.timeperframe;
    // Zero parts, or parts beyond int's range, are rejected so the fraction is a valid
    // CameraFrameRate. An interval of 1001/30000 s becomes 30000/1001 frames per second.
    if (interval.numerator == 0 || interval.denominator == 0 ||
        interval.denominator > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ||
        interval.numerator > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    // A frame interval of 1/30 s is 30 frames per second.
    return {static_cast<int>(interval.denominator), static_cast<int>(interval.numerator)};
}

CV4l2Camera::Opening CV4l2Camera::OpenAs(std::uint32_t pixelFormat, int width, int height) {
    // Releasing first means the MJPEG attempt starts from a closed device with no buffers left
    // over from the BGR24 one.
    Release();
    const bool compressed = pixelFormat == V4L2_PIX_FMT_MJPEG;
    // The descriptor is non-blocking so DQBUF answers EAGAIN instead of hanging; all waiting
    // happens in WaitForFrame, with a timeout.
    m_fd = m_api->Open(m_devicePath, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        LogMessage("Camera %s: cannot open the device: %s\n", m_devicePath.c_str(),
                   ErrorText(errno).c_str());
        return Opening::Failed;
    }
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = static_cast<unsigned>(width);
    format.fmt.pix.height = static_cast<unsigned>(height);
    format.fmt.pix.pixelformat = pixelFormat;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    // The device adjusts the size to the nearest one it offers.
    if (Control(VIDIOC_S_FMT, &format) < 0) {
        LogMessage("Camera %s: cannot set the format: %s\n", m_devicePath.c_str(),
                   ErrorText(errno).c_str());
        Release();
        return Opening::Failed;
    }
    // The driver may answer with another pixel format instead of failing, which counts as the
    // device not offering the one asked for.
    if (format.fmt.pix.pixelformat != pixelFormat || format.fmt.pix.width == 0 ||
        format.fmt.pix.height == 0) {
        LogMessage("Camera %s: offers no %s frames\n", m_devicePath.c_str(),
                   compressed ? "MJPEG" : "BGR24");
        Release();
        return Opening::Failed;
    }
    if (format.fmt.pix.width > kMaxFrameSide || format.fmt.pix.height > kMaxFrameSide) {
        LogMessage("Camera %s: offers %ux%u frames, larger than %ux%u\n", m_devicePath.c_str(),
                   format.fmt.pix.width, format.fmt.pix.height, kMaxFrameSide, kMaxFrameSide);
        Release();
        return Opening::Failed;
    }
    m_width = static_cast<int>(format.fmt.pix.width);
    m_height = static_cast<int>(format.fmt.pix.height);
    m_frameRate = NegotiatedFrameRate();
    // The stride is at least three bytes per pixel even if the driver reports less or zero: 640
    // pixels wide gives at least 1920 bytes a line.
    m_bytesPerLine = compressed ? 0
                                : std::max<std::size_t>(format.fmt.pix.bytesperline,
                                                        static_cast<std::size_t>(m_width) * 3);
    if (compressed) {
        // The decoder must exist before streaming starts, because StartStreaming reads m_decoder
        // to tell MJPEG buffers from raw ones.
        m_decoder = std::make_unique<CMjpegDecoder>();
        if (!m_decoder->IsOpen()) {
            LogMessage("Camera %s: no MJPEG decoder\n", m_devicePath.c_str());
            Release();
            return Opening::Failed;
        }
    }
    // Every failure after the open releases the device, so a failed OpenAs leaves nothing open.
    // NoBandwidth is passed up as such so that Open can try MJPEG.
    const Opening streaming = StartStreaming();
    if (streaming != Opening::Streaming) {
        Release();
    }
    return streaming;
}

CV4l2Camera::Opening CV4l2Camera::StartStreaming() {
    v4l2_requestbuffers request{};
    request.count = kBufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    // request.count comes back as the number the driver granted; zero means it granted none.
    if (Control(VIDIOC_REQBUFS, &request) < 0 || request.count == 0) {
        LogMessage("Camera %s: no streaming buffers: %s\n", m_devicePath.c_str(),
                   ErrorText(errno).c_str());
        return Opening::Failed;
    }
    // MJPEG frames vary in size, so only raw buffers are checked against a full frame's extent.
    const std::size_t frameExtent = m_decoder ? 0 : FrameExtent();
    for (unsigned i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (Control(VIDIOC_QUERYBUF, &buffer) < 0) {
            LogMessage("Camera %s: cannot query buffer %u: %s\n", m_devicePath.c_str(), i,
                       ErrorText(errno).c_str());
            return Opening::Failed;
        }
        if (buffer.length < frameExtent) {
            LogMessage(
                "Camera %s: buffers of %u bytes cannot hold %dx%d frames of %zu-byte lines\n",
                m_devicePath.c_str(), buffer.length, m_width, m_height, m_bytesPerLine);
            return Opening::Failed;
        }
        void* start = m_api->Map(m_fd, buffer.length, buffer.m.offset);
        if (start == MAP_FAILED) {
            LogMessage("Camera %s: cannot map buffer %u: %s\n", m_devicePath.c_str(), i,
                       ErrorText(errno).c_str());
            return Opening::Failed;
        }
        // The buffer is recorded right after it is mapped, so Release unmaps it even when queueing
        // fails.
        m_buffers.push_back({start, buffer.length});
        if (Control(VIDIOC_QBUF, &buffer) < 0) {
            LogMessage("Camera %s: cannot queue buffer %u: %s\n", m_devicePath.c_str(), i,
                       ErrorText(errno).c_str());
            return Opening::Failed;
        }
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Control(VIDIOC_STREAMON, &type) < 0) {
        // uvcvideo answers ENOSPC when the USB bus has too little bandwidth left.
        if (errno == ENOSPC) {
            return Opening::NoBandwidth;
        }
        LogMessage("Camera %s: cannot start streaming: %s\n", m_devicePath.c_str(),
                   ErrorText(errno).c_str());
        return Opening::Failed;
    }
    // The damage log flag and the frame count start over with each successful opening.
    m_streaming = true;
    m_damageLogged = false;
    m_framesSent = 0;
    return Opening::Streaming;
}

bool CV4l2Camera::Dequeue(v4l2_buffer& buffer) {
    // The buffer is reset each time; DQBUF fills in the index, flags, bytesused and sequence of
    // the buffer it hands back.
    buffer = {};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    return Control(VIDIOC_DQBUF, &buffer) == 0;
}

bool CV4l2Camera::Grab(cv::Mat& frame) {
    // A damaged frame is skipped; a device that keeps sending only damaged ones for about two
    // seconds is given up (a burst of them is common on a busy USB bus). Counted in frames at
    // the camera's rate, so that the time is the camera's own.
    const CameraFrameRate rate = m_frameRate.IsKnown() ? m_frameRate : CameraFrameRate{30, 1};
    // Attempts are bounded by about two seconds of frames, and never fewer than twice the buffer
    // count. At 30/1 that is max(8, 2 * 30 / 1) = 60 attempts; at 5 frames per second it is max(8,
    // 10) = 10.
    const std::int64_t damagedLimit = std::max<std::int64_t>(
        2 * kBufferCount, kDamagedSeconds * std::int64_t(rate.frames) / rate.seconds);
    for (std::int64_t attempt = 0; m_streaming && attempt < damagedLimit; ++attempt) {
        // A timeout ends the stream at once instead of counting as an attempt.
        const int ready = m_api->WaitForFrame(m_fd, kFrameTimeout);
        if (ready == 0) {
            return Lost("no frame for two seconds");
        }
        v4l2_buffer newest{};
        if (ready < 0 || !Dequeue(newest)) {
            // A wake-up with nothing to dequeue (EAGAIN on the non-blocking descriptor) uses up an
            // attempt but is not a loss.
            if (ready > 0 && errno == EAGAIN) {
                continue; // woken without a frame
            }
            return Lost(ErrorText(errno).c_str());
        }
        // Older frames that wait behind it go back to the device at once: the grab wants the
        // newest one. A failure here shows again at the next wait. No more frames can wait than
        // there are buffers, whatever a driver answers.
        v4l2_buffer next{};
        // With 4 buffers, at most 3 more are dequeued. Each older buffer goes back to the driver
        // before the newer one takes its place.
        for (std::size_t waiting = 1; waiting < m_buffers.size() && Dequeue(next); ++waiting) {
            Control(VIDIOC_QBUF, &newest);
            newest = next;
        }
        const char* damage = nullptr;
        const bool delivered = Deliver(newest, frame, damage);
        const std::uint32_t sequence = newest.sequence;
        // Taking the maximum keeps the count from going back when a driver repeats a sequence
        // number. Sequence 99 means 100 frames were sent.
        m_framesSent = std::max<std::int64_t>(m_framesSent, std::int64_t(sequence) + 1);
        // The buffer is requeued whether or not it was delivered. If requeueing fails the stream
        // ends, but a delivered frame is still returned.
        if (Control(VIDIOC_QBUF, &newest) < 0) {
            Lost(ErrorText(errno).c_str());
        }
        if (delivered) {
            return true;
        }
        if (!m_damageLogged) {
            LogMessage("Camera %s: damaged frame %u skipped (%s)\n", m_devicePath.c_str(), sequence,
                       damage);
            m_damageLogged = true;
        }
    }
    // Still streaming here means every attempt ended on a damaged frame or an empty wake-up.
    if (m_streaming) {
        return Lost("only damaged frames");
    }
    return false;
}

bool CV4l2Camera::Deliver(const v4l2_buffer& buffer, cv::Mat& frame, const char*& damage) {
    // The index comes from the driver, so it is checked before it indexes m_buffers.
    if (buffer.index >= m_buffers.size()) {
        damage = "unknown buffer";
        return false;
    }
    if (buffer.flags & V4L2_BUF_FLAG_ERROR) {
        damage = "flagged as an error";
        return false;
    }
    const MappedBuffer& mapped = m_buffers[buffer.index];
    // A size beyond the mapping would read memory that is not the frame.
    if (buffer.bytesused > mapped.length) {
        damage = "more bytes than its buffer holds";
        return false;
    }
    const auto* data = static_cast<const std::uint8_t*>(mapped.start);
    if (m_decoder) {
        // JPEG pictures vary in length, so bytesused is passed as the data size rather than a full
        // frame's extent.
        if (!m_decoder->Decode(data, buffer.bytesused, m_width, m_height, frame)) {
            damage = "not a whole JPEG picture";
            return false;
        }
        return true;
    }
    // A raw frame must reach the last pixel of its last line: 640x480 with 1920-byte lines needs
    // 1920 * 479 + 1920 = 921600 bytes.
    if (buffer.bytesused < FrameExtent()) {
        damage = "incomplete";
        return false;
    }
    // create reallocates only when the size or type changes. Each line is then copied without the
    // stride padding after its pixels.
    frame.create(m_height, m_width, CV_8UC3);
    for (int y = 0; y < m_height; ++y) {
        std::memcpy(frame.ptr(y), data + static_cast<std::size_t>(y) * m_bytesPerLine,
                    static_cast<std::size_t>(m_width) * 3);
    }
    return true;
}

std::size_t CV4l2Camera::FrameExtent() const {
    return m_bytesPerLine * static_cast<std::size_t>(m_height - 1) +
           static_cast<std::size_t>(m_width) * 3;
}

bool CV4l2Camera::Lost(const char* reason) {
    // Only the first loss is logged, so calls after the stream has ended stay quiet.
    if (m_streaming) {
        LogMessage("Camera %s: stopped: %s\n", m_devicePath.c_str(), reason);
    }
    m_streaming = false;
    return false;
}

void CV4l2Camera::Release() {
    // After Lost, m_streaming is false and no STREAMOFF is sent. The buffers are unmapped and the
    // device is closed either way.
    if (m_streaming) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        Control(VIDIOC_STREAMOFF, &type);
        m_streaming = false;
    }
    for (const MappedBuffer& buffer : m_buffers) {
        m_api->Unmap(buffer.start, buffer.length);
    }
    m_buffers.clear();
    if (m_fd >= 0) {
        m_api->Close(m_fd);
    }
    // Every field returns to its unopened value, so Width, Height and FrameRate read zero or
    // unknown after a failed open.
    m_fd = -1;
    m_width = 0;
    m_height = 0;
    m_bytesPerLine = 0;
    m_frameRate = {};
    m_decoder.reset();
}
