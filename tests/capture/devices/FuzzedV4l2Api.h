// A V4L2 device whose every answer comes from fuzz input: formats, sizes, line strides, buffer
// counts, lengths, offsets, indices, flags, bytes used, frame bytes and error codes, whatever a
// driver (or the input) makes of them. Buffers are mapped in allocations of exactly their
// length, so a read past one is caught.
#pragma once

#include "capture/devices/V4l2Api.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CFuzzedV4l2Api : public IV4l2Api {
public:
    explicit CFuzzedV4l2Api(FuzzedDataProvider& input) : m_input(input) {}

    // The camera under test is opened by its path: no node list is asked for.
    std::vector<std::string> VideoNodes(const std::string&) override { return {}; }
    int Open(const std::string& path, int flags) override;
    int Close(int fd) override;
    int Ioctl(int fd, unsigned long request, void* argument) override;
    void* Map(int fd, std::size_t length, std::int64_t offset) override;
    int Unmap(void* start, std::size_t length) override;
    int WaitForFrame(int fd, std::chrono::milliseconds timeout) override;

    // Mappings not unmapped and descriptors not closed.
    bool LeftOpen() const { return !m_mappings.empty() || m_open; }

private:
    struct Mapping {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t length = 0;
    };

    // -1 with an error the input picks, or 0 (also when the input has run out).
    int Outcome();
    // A value near `usual` or any other the input picks.
    std::uint32_t Around(std::uint32_t usual);
    // New frame bytes from the input at the front of a mapped buffer.
    void Fill(Mapping& mapping);

    FuzzedDataProvider& m_input;
    std::map<void*, Mapping> m_mappings;
    bool m_open = false;
};
