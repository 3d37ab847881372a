// Sizes of disk space as people write them: a number of bytes with an optional binary unit,
// K, M, G or T (kibibytes to tebibytes), as in "12M" or "2G".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Empty for anything else: no digits, an unknown unit, a fraction, or more than 2^64 - 1 bytes.
std::optional<std::uint64_t> ParseByteSize(const std::string& text);
// The shortest text that ParseByteSize reads back as `bytes` ("2G", "1536M", "100").
std::string ByteSizeText(std::uint64_t bytes);
// For people: "12.3 GB", "512.0 MB", "900 B", in binary units with one decimal.
std::string ReadableByteSize(std::uint64_t bytes);
