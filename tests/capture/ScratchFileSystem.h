// A small real file system of a test's own, to fill up: a tmpfs mounted on a fresh folder for
// the life of the object. Mounting needs root (as in CI); elsewhere Mounted() is false and the
// test skips with SkipReason().
#pragma once

#include <cstdint>
#include <string>

class CScratchFileSystem {
public:
    explicit CScratchFileSystem(std::uint64_t bytes);
    ~CScratchFileSystem();
    CScratchFileSystem(const CScratchFileSystem&) = delete;
    CScratchFileSystem& operator=(const CScratchFileSystem&) = delete;

    bool Mounted() const { return m_mounted; }
    std::string SkipReason() const { return m_skipReason; }
    const std::string& Path() const { return m_path; }
    // Free bytes now, as statvfs reports them to the program.
    std::uint64_t Available() const;

private:
    std::string m_path;
    bool m_mounted = false;
    std::string m_skipReason;
};

// Writes a file of `bytes` bytes of data; false when not all could be written.
bool WriteFileOfSize(const std::string& path, std::uint64_t bytes);
