/*
 * A fake V4L2 driver whose answers all come from a FuzzedDataProvider. Outcome decides whether
 * Open, Ioctl and Map fail and with which errno. Around bends the sizes, strides, counts, indices
 * and offsets a driver reports back, and Fill copies input bytes into mapped buffers. There is one
 * descriptor, kFd, valid only between a successful Open and Close. Mappings live in a map keyed by
 * their start address. VIDIOC_DQBUF reads that map to choose a buffer to fill, Unmap removes
 * entries from it, and LeftOpen reports whatever was never released.
 */
#include "FuzzedV4l2Api.h"

#include <linux/videodev2.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The single descriptor handed out; any other number is answered with EBADF.
constexpr int kFd = 7;
// Larger mappings are refused as a kernel short of memory would refuse them.
constexpr std::size_t kMaxMapping = 32 << 20;

} // namespace

int CFuzzedV4l2Api::Outcome() {
    static constexpr int kErrors[] = {EINVAL, EINTR, EAGAIN, EIO, ENODEV, ENOSPC, EBUSY, ENOMEM};
    const auto pick = m_input.ConsumeIntegral<std::uint8_t>();
    if (pick < 224) {
        // 224 of the 256 byte values succeed, roughly seven calls in eight; an input that has run
        // out gives 0 and so succeeds. Any other value picks one of the eight errors by pick % 8;
        // for example, 230 % 8 = 6 selects EBUSY.
        return 0;
    }
    errno = kErrors[pick % std::size(kErrors)];
    return -1;
}

std::uint32_t CFuzzedV4l2Api::Around(std::uint32_t usual) {
    // Four kinds of answer: the value as it is, the value within 32 either way, a small value up
    // to 4096, or anything at all. Unsigned arithmetic wraps, so a usual value of 0 with a draw of
    // 0 gives 0xFFFFFFE0.
    switch (m_input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return usual;
    case 1:
        return usual + m_input.ConsumeIntegralInRange<std::uint32_t>(0, 64) - 32;
    case 2:
        return m_input.ConsumeIntegralInRange<std::uint32_t>(0, 4096);
    default:
        return m_input.ConsumeIntegral<std::uint32_t>();
    }
}

void CFuzzedV4l2Api::Fill(Mapping& mapping) {
    // Only a prefix of the buffer is overwritten, and the rest keeps earlier bytes. ConsumeBytes
    // may give fewer than wanted once the input runs low.
    const std::size_t wanted = m_input.ConsumeIntegralInRange<std::size_t>(0, mapping.length);
    const std::vector<std::uint8_t> bytes = m_input.ConsumeBytes<std::uint8_t>(wanted);
    std::copy(bytes.begin(), bytes.end(), mapping.bytes.get());
}

int CFuzzedV4l2Api::Open(const std::string&, int) {
    if (Outcome() != 0) {
        return -1;
    }
    m_open = true;
    return kFd;
}

int CFuzzedV4l2Api::Close(int fd) {
    if (fd != kFd || !m_open) {
        errno = EBADF;
        return -1;
    }
    m_open = false;
    return 0;
}

int CFuzzedV4l2Api::Ioctl(int fd, unsigned long request, void* argument) {
    if (fd != kFd || !m_open) {
        errno = EBADF;
        return -1;
    }
    if (Outcome() != 0) {
        return -1;
    }
    switch (request) {
    case VIDIOC_S_FMT: {
        // Rewrites the format the camera asked for. The size comes back near the request, and one
        // draw in eight replaces the pixel format with any value. The stride is near three bytes a
        // pixel and the image size near stride times height, each computed from the already bent
        // values.
        v4l2_pix_format& pix = static_cast<v4l2_format*>(argument)->fmt.pix;
        pix.width = Around(pix.width);
        pix.height = Around(pix.height);
        if (m_input.ConsumeIntegralInRange<int>(0, 7) == 0) {
            pix.pixelformat = m_input.ConsumeIntegral<std::uint32_t>();
        }
        pix.bytesperline = Around(pix.width * 3);
        pix.sizeimage = Around(pix.bytesperline * pix.height);
        break;
    }
    case VIDIOC_REQBUFS: {
        auto& request = *static_cast<v4l2_requestbuffers*>(argument);
        request.count = Around(request.count);
        break;
    }
    case VIDIOC_QUERYBUF: {
        auto& buffer = *static_cast<v4l2_buffer*>(argument);
        buffer.length = Around(m_input.ConsumeIntegralInRange<std::uint32_t>(0, 1 << 16));
        // The offset reported is near index × 4096; only Map's length check and Unmap's exact
        // match use the lengths, while offsets are ignored.
        buffer.m.offset = Around(buffer.index * 4096);
        break;
    }
    case VIDIOC_DQBUF: {
        auto& buffer = *static_cast<v4l2_buffer*>(argument);
        buffer.index = Around(m_input.ConsumeIntegralInRange<std::uint32_t>(0, 3));
        buffer.flags = m_input.ConsumeBool() ? m_input.ConsumeIntegral<std::uint32_t>() : 0;
        buffer.sequence = m_input.ConsumeIntegral<std::uint32_t>();
        // Frame bytes go into the buffer of that index, if there is one.
        std::size_t index = 0;
        // std::map keeps mappings in address order, so "index" counts buffers by their address,
        // not by the order they were mapped in.
        for (auto& [start, mapping] : m_mappings) {
            if (index++ == buffer.index) {
                Fill(mapping);
                buffer.bytesused = Around(std::uint32_t(mapping.length));
            }
        }
        if (buffer.index >= m_mappings.size()) {
            // An index past the mapped buffers gets no bytes, only a bytesused near 0.
            buffer.bytesused = Around(0);
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

void* CFuzzedV4l2Api::Map(int fd, std::size_t length, std::int64_t) {
    // The fd checks run first, so a bad descriptor fails without taking a byte of input.
    if (fd != kFd || !m_open || Outcome() != 0) {
        return MAP_FAILED;
    }
    // A length of zero is refused with EINVAL, and one over 32 MiB with ENOMEM. Any other length
    // gets a heap allocation of exactly that size, filled before it is returned.
    if (length == 0 || length > kMaxMapping) {
        errno = length == 0 ? EINVAL : ENOMEM;
        return MAP_FAILED;
    }
    Mapping mapping{std::make_unique<std::uint8_t[]>(length), length};
    Fill(mapping);
    void* start = mapping.bytes.get();
    m_mappings.emplace(start, std::move(mapping));
    return start;
}

int CFuzzedV4l2Api::Unmap(void* start, std::size_t length) {
    const auto found = m_mappings.find(start);
    // Both start and length must match a live mapping. A mismatch leaves the mapping in place,
    // where LeftOpen will count it. Unmap and Close never fail at random.
    if (found == m_mappings.end() || found->second.length != length) {
        errno = EINVAL;
        return -1;
    }
    m_mappings.erase(found);
    return 0;
}

int CFuzzedV4l2Api::WaitForFrame(int fd, std::chrono::milliseconds) {
    if (fd != kFd || !m_open) {
        errno = EBADF;
        return -1;
    }
    // A draw of 6 is a timeout, 7 is a device that has gone away, and the other six values in
    // eight report a frame ready.
    switch (m_input.ConsumeIntegralInRange<int>(0, 7)) {
    case 6:
        return 0;
    case 7:
        errno = ENODEV;
        return -1;
    default:
        return 1;
    }
}
