/*
 * Implements the capture side of the emulated camera under one mutex. Most entry points take
 * m_lock and first run CatchUp, which produces every frame whose arrival time on the clock has
 * passed. A buffer moves from m_queued after VIDIOC_QBUF, to m_done after Fill, to the application
 * after VIDIOC_DQBUF, each step first in, first out. The open file that requests buffers becomes
 * their owner, and other files then get EBUSY. STREAMON reserves bandwidth from the bus, and
 * StopStreaming returns it.
 */
#include "capture/emulated/EmulatedUvcCamera.h"

#include "capture/emulated/EmulatedPicture.h"

#include <linux/version.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kMinBuffers = 2;
constexpr std::uint32_t kMaxBuffers = 8;
constexpr std::size_t kPageSize = 4096;
// What an unwritten byte of a buffer holds, so that a reader of padding is noticed.
constexpr std::uint8_t kUnwritten = 0x5A;
// The extra stride the oversizedLines fault reports.
constexpr std::uint32_t kOversizedLineExtra = 64;

// The distance of the uvcvideo driver between a requested and an offered size: the area of
// both minus twice their overlap.
std::int64_t SizeDistance(cv::Size offered, std::uint32_t width, std::uint32_t height) {
    // Products are taken in 64 bits. For a request of 400 x 300, 352 x 288 scores 101376 + 120000
    // - 2 * 101376 = 18624, and 640 x 480 scores 307200 + 120000 - 2 * 120000 = 187200, so 352 x
    // 288 is nearer.
    const std::int64_t w = offered.width;
    const std::int64_t h = offered.height;
    const std::int64_t overlap =
        std::min<std::int64_t>(w, width) * std::min<std::int64_t>(h, height);
    return w * h + static_cast<std::int64_t>(width) * height - 2 * overlap;
}

bool IsCaptureType(std::uint32_t type) {
    return type == V4L2_BUF_TYPE_VIDEO_CAPTURE;
}

} // namespace

// A camera with absentFor set starts unplugged, with its unplug time now, so its absence delay
// counts from construction. Without a bus it gets one of its own. The first SetFormat picks BGR24
// at the first listed size, and with no sizes it fails and the format stays zeroed.
CEmulatedUvcCamera::CEmulatedUvcCamera(EmulatedUvcProfile profile,
                                       std::shared_ptr<CEmulatedClock> clock,
                                       std::shared_ptr<CEmulatedUsbBus> bus, int port)
    : m_profile(std::move(profile)), m_clock(std::move(clock)),
      m_bus(bus ? std::move(bus) : std::make_shared<CEmulatedUsbBus>()), m_port(port),
      m_unplugged(m_profile.absentFor >= 0), m_unpluggedAt(m_clock->Now()) {
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
    if (!m_profile.sizes.empty()) {
        format.fmt.pix.width = static_cast<std::uint32_t>(m_profile.sizes.front().width);
        format.fmt.pix.height = static_cast<std::uint32_t>(m_profile.sizes.front().height);
    }
    SetFormat(format);
}

void CEmulatedUvcCamera::FillCapabilities(v4l2_capability& capability, bool metadataNode) const {
    // Zeroing first, then copying at most size - 1 bytes, keeps every string terminated.
    capability = {};
    std::strncpy(reinterpret_cast<char*>(capability.driver), "uvcvideo",
                 sizeof capability.driver - 1);
    std::strncpy(reinterpret_cast<char*>(capability.card), "Emulated UVC Webcam",
                 sizeof capability.card - 1);
    const std::string busInfo = "usb-0000:00:14.0-" + std::to_string(m_port);
    std::strncpy(reinterpret_cast<char*>(capability.bus_info), busInfo.c_str(),
                 sizeof capability.bus_info - 1);
    capability.version = KERNEL_VERSION(6, 1, 0);
    // The device's capabilities are those of all its nodes; each node tells its own apart.
    capability.capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING |
                              V4L2_CAP_EXT_PIX_FORMAT | V4L2_CAP_DEVICE_CAPS;
    capability.device_caps = (metadataNode ? V4L2_CAP_META_CAPTURE : V4L2_CAP_VIDEO_CAPTURE) |
                             V4L2_CAP_STREAMING | V4L2_CAP_EXT_PIX_FORMAT;
}

int CEmulatedUvcCamera::Ioctl(int fd, unsigned long request, void* argument) {
    // CatchUp runs before the unplugged check, so a camera whose unplug frame has come answers
    // ENODEV at once.
    std::lock_guard lock(m_lock);
    CatchUp();
    if (m_unplugged) {
        return ENODEV;
    }
    switch (request) {
    case VIDIOC_S_FMT:
        // Any open file may set the format until one owns buffers; SetFormat itself refuses while
        // buffers exist.
        if (m_owner && *m_owner != fd) {
            return EBUSY;
        }
        return SetFormat(*static_cast<v4l2_format*>(argument));
    case VIDIOC_G_PARM: {
        auto& parameters = *static_cast<v4l2_streamparm*>(argument);
        if (!IsCaptureType(parameters.type)) {
            return EINVAL;
        }
        parameters.parm.capture = {};
        parameters.parm.capture.capability = V4L2_CAP_TIMEPERFRAME;
        // Reports a frame interval of 1 / framesPerSecond seconds, counting a rate below 1 as 1.
        parameters.parm.capture.timeperframe = {
            1, static_cast<std::uint32_t>(std::max(1, m_profile.framesPerSecond))};
        return 0;
    }
    case VIDIOC_REQBUFS:
        return RequestBuffers(fd, *static_cast<v4l2_requestbuffers*>(argument));
    case VIDIOC_QUERYBUF:
        return QueryBuffer(*static_cast<v4l2_buffer*>(argument));
    case VIDIOC_QBUF:
        return Queue(fd, *static_cast<v4l2_buffer*>(argument));
    case VIDIOC_DQBUF:
        return Dequeue(fd, *static_cast<v4l2_buffer*>(argument));
    case VIDIOC_STREAMON:
        // The argument of STREAMON and STREAMOFF is the buffer type itself.
        if (!IsCaptureType(*static_cast<const std::uint32_t*>(argument))) {
            return EINVAL;
        }
        return StartStreaming(fd);
    case VIDIOC_STREAMOFF:
        if (!IsCaptureType(*static_cast<const std::uint32_t*>(argument))) {
            return EINVAL;
        }
        if (m_owner && *m_owner != fd) {
            return EBUSY;
        }
        StopStreaming();
        return 0;
    default:
        return ENOTTY;
    }
}

int CEmulatedUvcCamera::SetFormat(v4l2_format& format) {
    // The format can't change under allocated buffers, whose sizes follow it, hence EBUSY.
    if (!IsCaptureType(format.type) || m_profile.sizes.empty()) {
        return EINVAL;
    }
    if (!m_buffers.empty()) {
        return EBUSY;
    }
    v4l2_pix_format& pix = format.fmt.pix;
    cv::Size nearest = m_profile.sizes.front();
    // The strict comparison keeps the earlier of two equally near sizes.
    for (const cv::Size& size : m_profile.sizes) {
        if (SizeDistance(size, pix.width, pix.height) <
            SizeDistance(nearest, pix.width, pix.height)) {
            nearest = size;
        }
    }
    // Any other request, or MJPEG from a camera without it, gets BGR24.
    const bool mjpeg = pix.pixelformat == V4L2_PIX_FMT_MJPEG && m_profile.offersMjpeg;
    pix = {};
    pix.width = static_cast<std::uint32_t>(nearest.width);
    pix.height = static_cast<std::uint32_t>(nearest.height);
    pix.field = V4L2_FIELD_NONE;
    if (mjpeg) {
        pix.pixelformat = V4L2_PIX_FMT_MJPEG;
        pix.colorspace = V4L2_COLORSPACE_JPEG;
        m_lineStride = 0;
        // MJPEG has no line stride; width * height bytes bound the compressed picture, and Fill
        // flags a larger one as an error.
        pix.sizeimage = pix.width * pix.height;
    } else {
        pix.pixelformat = V4L2_PIX_FMT_BGR24;
        pix.colorspace = V4L2_COLORSPACE_SRGB;
        // Example: 640 wide with linePadding 4 gives 1924-byte lines and 923520 bytes for 480
        // lines; oversizedLines reports 1988 while the buffers keep 1924.
        m_lineStride = pix.width * 3 + static_cast<std::uint32_t>(m_profile.linePadding);
        pix.bytesperline = m_lineStride + (m_profile.oversizedLines ? kOversizedLineExtra : 0);
        pix.sizeimage = m_lineStride * pix.height;
    }
    if (pix.width != m_format.width || pix.height != m_format.height) {
        // The encoder is built for one size, so a new size drops it and Fill makes another.
        m_encoder.reset();
    }
    m_format = pix;
    return 0;
}

int CEmulatedUvcCamera::RequestBuffers(int fd, v4l2_requestbuffers& request) {
    if (!IsCaptureType(request.type) || request.memory != V4L2_MEMORY_MMAP) {
        return EINVAL;
    }
    // Another owner or a running stream blocks reallocation.
    if ((m_owner && *m_owner != fd) || m_streaming) {
        return EBUSY;
    }
    // Earlier buffers always go first; a count of 0 just frees them and gives up ownership.
    FreeBuffers();
    if (request.count == 0) {
        m_owner.reset();
        return 0;
    }
    // Example: 1 becomes 2 and 20 becomes 8, and the caller gets the adjusted count back.
    request.count = std::clamp(request.count, kMinBuffers, kMaxBuffers);
    // Offsets are spaced by sizeimage rounded up to a page. A 320 x 240 BGR24 frame is 230400
    // bytes, or 57 pages of 4096, so buffers sit at 0, 233472, 466944 and so on.
    const std::size_t spacing = (m_format.sizeimage + kPageSize - 1) / kPageSize * kPageSize;
    for (std::uint32_t i = 0; i < request.count; ++i) {
        Buffer buffer;
        // Each buffer's memory starts as kUnwritten and is held through a shared pointer, so a
        // mapping can keep it alive after the camera frees it.
        buffer.memory = std::make_shared<std::vector<std::uint8_t>>(m_format.sizeimage, kUnwritten);
        buffer.state.index = i;
        buffer.state.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.state.memory = V4L2_MEMORY_MMAP;
        buffer.state.length = m_format.sizeimage;
        buffer.state.m.offset = static_cast<std::uint32_t>(i * spacing);
        buffer.state.field = V4L2_FIELD_NONE;
        m_buffers.push_back(std::move(buffer));
    }
    m_owner = fd;
    return 0;
}

int CEmulatedUvcCamera::QueryBuffer(v4l2_buffer& buffer) const {
    if (!IsCaptureType(buffer.type) || buffer.index >= m_buffers.size()) {
        return EINVAL;
    }
    const Buffer& own = m_buffers[buffer.index];
    buffer = own.state;
    // Adds QUEUED and DONE from the camera's own bookkeeping to the flags of the last fill.
    buffer.flags |= (own.queued ? V4L2_BUF_FLAG_QUEUED : 0u) | (own.done ? V4L2_BUF_FLAG_DONE : 0u);
    return 0;
}

std::shared_ptr<std::vector<std::uint8_t>>
CEmulatedUvcCamera::BufferAt(std::int64_t offset, std::size_t length, int& error) const {
    std::lock_guard lock(m_lock);
    if (m_unplugged) {
        error = ENODEV;
        return nullptr;
    }
    for (const Buffer& buffer : m_buffers) {
        // Only an exact buffer offset matches; a shorter length is accepted, and a longer one
        // gives EINVAL.
        if (buffer.state.m.offset == offset && length <= buffer.memory->size()) {
            return buffer.memory;
        }
    }
    error = EINVAL;
    return nullptr;
}

int CEmulatedUvcCamera::Queue(int fd, v4l2_buffer& buffer) {
    if (!IsCaptureType(buffer.type) || buffer.memory != V4L2_MEMORY_MMAP ||
        buffer.index >= m_buffers.size()) {
        return EINVAL;
    }
    if (!m_owner || *m_owner != fd) {
        return EBUSY;
    }
    Buffer& own = m_buffers[buffer.index];
    // A buffer still waiting, or filled but not yet dequeued, cannot be queued again.
    if (own.queued || own.done) {
        return EINVAL;
    }
    own.queued = true;
    // The order of m_queued is the order in which CatchUp fills buffers.
    m_queued.push_back(buffer.index);
    buffer.flags = V4L2_BUF_FLAG_QUEUED;
    return 0;
}

int CEmulatedUvcCamera::Dequeue(int fd, v4l2_buffer& buffer) {
    if (!IsCaptureType(buffer.type) || buffer.memory != V4L2_MEMORY_MMAP) {
        return EINVAL;
    }
    if (!m_owner || *m_owner != fd) {
        return EBUSY;
    }
    if (!m_streaming) {
        return EINVAL;
    }
    // Dequeue never waits; WaitForFrame is the way to wait.
    if (m_done.empty()) {
        return EAGAIN;
    }
    Buffer& own = m_buffers[m_done.front()];
    m_done.pop_front();
    own.done = false;
    // Hands back the state Fill wrote: sequence, timestamp, flags and bytes used.
    buffer = own.state;
    return 0;
}

int CEmulatedUvcCamera::StartStreaming(int fd) {
    if (!m_owner || *m_owner != fd || m_buffers.empty()) {
        // Another file's ownership gives EBUSY; no owner or no buffers gives EINVAL.
        return m_owner && *m_owner != fd ? EBUSY : EINVAL;
    }
    if (m_streaming) {
        // A second STREAMON succeeds without reserving again.
        return 0;
    }
    // On the wire the camera sends YUYV (two bytes a pixel), which libv4l2 turns into BGR24,
    // or MJPEG, for which it asks for about a quarter of that.
    std::int64_t bytesPerSecond =
        static_cast<std::int64_t>(m_format.width) * m_format.height * 2 * m_profile.framesPerSecond;
    if (m_format.pixelformat == V4L2_PIX_FMT_MJPEG) {
        bytesPerSecond /= 4;
    }
    const int setting = CEmulatedUsbBus::AlternateSetting(bytesPerSecond);
    // When no setting carries the rate, AlternateSetting gives 0 and Reserve refuses it, so
    // STREAMON again answers ENOSPC.
    if (!m_bus->Reserve(setting)) {
        return ENOSPC;
    }
    m_bandwidth = setting;
    m_streaming = true;
    // Frame numbers and arrival times restart from this moment.
    m_streamStart = m_clock->Now();
    m_nextFrame = 0;
    return 0;
}

void CEmulatedUvcCamera::StopStreaming() {
    m_streaming = false;
    // Resetting m_bandwidth to 0 makes repeated stops release the reservation only once; it is
    // already 0 when streaming never started.
    if (m_bandwidth > 0) {
        m_bus->Release(m_bandwidth);
        m_bandwidth = 0;
    }
    // Filled buffers not yet dequeued are dropped too, so a later STREAMON starts with none
    // queued.
    for (Buffer& buffer : m_buffers) {
        buffer.queued = false;
        buffer.done = false;
    }
    m_queued.clear();
    m_done.clear();
}

void CEmulatedUvcCamera::FreeBuffers() {
    // Stopping first returns the bandwidth before the buffers go.
    StopStreaming();
    m_buffers.clear();
}

void CEmulatedUvcCamera::Closed(int fd) {
    std::lock_guard lock(m_lock);
    // Closing a file that does not own the buffers leaves them and the stream as they are.
    if (m_owner && *m_owner == fd) {
        FreeBuffers();
        m_owner.reset();
    }
}

CEmulatedClock::Duration CEmulatedUvcCamera::FramePeriod() const {
    // At 30 fps one second is divided by 30; a rate below 1 counts as 1.
    return std::chrono::duration_cast<CEmulatedClock::Duration>(std::chrono::seconds(1)) /
           std::max(1, m_profile.framesPerSecond);
}

CEmulatedClock::Duration CEmulatedUvcCamera::ArrivalOf(std::uint32_t frame) const {
    // Frame n arrives n + 1 periods after STREAMON: at 30 fps, frame 0 at a thirtieth of a second
    // and frame 2 at a tenth.
    return m_streamStart + FramePeriod() * (static_cast<std::int64_t>(frame) + 1);
}

bool CEmulatedUvcCamera::Stalled() const {
    // With stallAfter 3, frames 0 to 2 are produced and then none.
    return m_profile.stallAfter >= 0 &&
           m_nextFrame >= static_cast<std::uint32_t>(m_profile.stallAfter);
}

void CEmulatedUvcCamera::CatchUp() {
    if (!m_streaming || m_unplugged) {
        return;
    }
    const CEmulatedClock::Duration now = m_clock->Now();
    // Every frame due by now is produced in turn, so a long gap between calls yields many frames
    // at once.
    while (!Stalled() && ArrivalOf(m_nextFrame) <= now) {
        const std::uint32_t frame = m_nextFrame;
        // With unplugAfter 5, frames 0 to 4 are produced, and the camera unplugs at the time frame
        // 5 would have arrived.
        if (m_profile.unplugAfter >= 0 &&
            frame >= static_cast<std::uint32_t>(m_profile.unplugAfter)) {
            StopStreaming();
            m_unplugged = true;
            m_unpluggedAt = ArrivalOf(frame);
            return;
        }
        // The number advances even for a lost frame, so sequence numbers skip.
        ++m_nextFrame;
        // A frame that finds no queued buffer is lost.
        if (m_queued.empty()) {
            continue;
        }
        const std::uint32_t index = m_queued.front();
        m_queued.pop_front();
        // Timestamps are the scheduled arrival, not the time of the call.
        Fill(m_buffers[index], frame, ArrivalOf(frame));
        m_buffers[index].queued = false;
        m_buffers[index].done = true;
        m_done.push_back(index);
    }
}

void CEmulatedUvcCamera::Fill(Buffer& buffer, std::uint32_t frame,
                              CEmulatedClock::Duration arrival) {
    v4l2_buffer& state = buffer.state;
    std::vector<std::uint8_t>& memory = *buffer.memory;
    // Example: an arrival of 2,500,000 microseconds gives tv_sec 2 and tv_usec 500000.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(arrival).count();
    state.sequence = frame;
    state.timestamp.tv_sec = micros / 1000000;
    state.timestamp.tv_usec = micros % 1000000;
    // Flags are rewritten, dropping any from the buffer's previous fill.
    state.flags = V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC;
    const int width = static_cast<int>(m_format.width);
    const int height = static_cast<int>(m_format.height);
    if (m_format.pixelformat == V4L2_PIX_FMT_BGR24) {
        // BGR24 is painted straight into the buffer through a view with the real line stride, and
        // bytes used is the whole buffer.
        cv::Mat picture(height, width, CV_8UC3, memory.data(), m_lineStride);
        PaintEmulatedFrame(picture, frame);
        state.bytesused = static_cast<std::uint32_t>(memory.size());
    } else {
        // MJPEG is painted into a separate picture and then encoded into m_jpeg.
        m_picture.create(height, width, CV_8UC3);
        PaintEmulatedFrame(m_picture, frame);
        if (!m_encoder) {
            m_encoder = std::make_unique<CMjpegEncoder>(width, height);
        }
        // A picture that does not fit its buffer arrives cut short, as a damaged frame.
        if (m_encoder->Encode(m_picture, m_jpeg) && m_jpeg.size() <= memory.size()) {
            std::memcpy(memory.data(), m_jpeg.data(), m_jpeg.size());
            state.bytesused = static_cast<std::uint32_t>(m_jpeg.size());
        } else {
            state.flags |= V4L2_BUF_FLAG_ERROR;
            state.bytesused = 0;
        }
    }
    // Example: errorFrame 10 with errorFrames 3 flags frames 10, 11 and 12 and halves their bytes
    // used; the 64-bit sum cannot overflow.
    if (m_profile.errorFrame >= 0 && static_cast<std::int64_t>(frame) >= m_profile.errorFrame &&
        static_cast<std::int64_t>(frame) <
            std::int64_t(m_profile.errorFrame) + m_profile.errorFrames) {
        state.flags |= V4L2_BUF_FLAG_ERROR;
        state.bytesused /= 2;
    }
    // With oversizedFrame -1 no frame matches, since frame numbers are never negative.
    if (static_cast<std::int64_t>(frame) == m_profile.oversizedFrame) {
        // Reports one page more than the buffer holds.
        state.bytesused = static_cast<std::uint32_t>(memory.size()) + kPageSize;
    }
}

int CEmulatedUvcCamera::WaitForFrame(std::chrono::milliseconds timeout) {
    const CEmulatedClock::Duration deadline = m_clock->Now() + timeout;
    while (true) {
        // The wait ends at the deadline unless a frame is due sooner.
        CEmulatedClock::Duration wake = deadline;
        {
            std::lock_guard lock(m_lock);
            CatchUp();
            if (m_unplugged) {
                return -ENODEV;
            }
            if (!m_streaming) {
                return -EINVAL;
            }
            if (!m_done.empty()) {
                return 1;
            }
            // The clock is read after CatchUp, so a frame arriving exactly at the deadline is
            // still reported as ready.
            if (m_clock->Now() >= deadline) {
                return 0;
            }
            // A stalled camera has no next arrival, so it sleeps until the deadline.
            if (!Stalled()) {
                wake = std::min(deadline, ArrivalOf(m_nextFrame));
            }
        }
        // The lock is released before waiting, so other calls go on meanwhile.
        m_clock->WaitUntil(wake);
    }
}

bool CEmulatedUvcCamera::IsUnplugged() {
    std::lock_guard lock(m_lock);
    CatchUp();
    return m_unplugged;
}

std::optional<CEmulatedClock::Duration> CEmulatedUvcCamera::UnpluggedAt() {
    std::lock_guard lock(m_lock);
    CatchUp();
    // For a camera absent from the start, this is its construction time.
    return m_unplugged ? std::optional(m_unpluggedAt) : std::nullopt;
}

bool CEmulatedUvcCamera::IsStreaming() {
    std::lock_guard lock(m_lock);
    CatchUp();
    return m_streaming;
}

int CEmulatedUvcCamera::QueuedBuffers() {
    std::lock_guard lock(m_lock);
    CatchUp();
    return static_cast<int>(m_queued.size());
}

std::uint32_t CEmulatedUvcCamera::FramesProduced() {
    std::lock_guard lock(m_lock);
    CatchUp();
    return m_nextFrame;
}

std::uint32_t CEmulatedUvcCamera::PixelFormat() const {
    // Reads the format without catching up, so it gives the last one set even after an unplug.
    std::lock_guard lock(m_lock);
    return m_format.pixelformat;
}
