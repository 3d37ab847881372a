/*
 * Checks the free space of the recording folder and frees space by deleting this program's oldest
 * stream files. Small take-functions parse a file name by consuming a string_view from the front
 * and fail on any deviation. A name that parses exactly gets an age key of start time, copy number
 * and camera; any other name is never deleted. Check derives the reserve and margin, deletes near
 * the reserve, and keeps the paused flag with hysteresis, all under one mutex, so concurrent
 * checks and deletions run one at a time.
 */
#include "capture/pipeline/DiskReserve.h"

#include "log/Log.h"
#include "settings/RecordingSettings.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What orders recordings by age: the start time in the name ("YYYYMMDD-HHMMSS", which sorts
// as text), then the copy number of sessions started within one second, then the camera.
using RecordingAge = std::tuple<std::string, int, int>;

// A number of decimal digits without a leading zero (a lone "0" aside) at the front of `text`,
// which it consumes.
std::optional<int> TakeNumber(std::string_view& text) {
    // At most six digits are read, so stoi cannot overflow, and a seventh digit rejects the number
    // rather than splitting it. "12_" gives 12 and leaves "_"; "012" and "1234567" give nothing.
    std::size_t digits = 0;
    while (digits < text.size() && digits < 6 &&
           std::isdigit(static_cast<unsigned char>(text[digits]))) {
        ++digits;
    }
    if (digits == 0 || (digits > 1 && text[0] == '0') ||
        (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))) {
        return std::nullopt;
    }
    const int number = std::stoi(std::string(text.substr(0, digits)));
    text.remove_prefix(digits);
    return number;
}

bool TakeDigits(std::string_view& text, std::size_t count, std::string& digits) {
    // Consumes exactly `count` digits and appends them to `digits`; on failure `text` is left as
    // it was.
    if (text.size() < count || !std::all_of(text.begin(), text.begin() + long(count), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        })) {
        return false;
    }
    digits.append(text.substr(0, count));
    text.remove_prefix(count);
    return true;
}

bool TakeText(std::string_view& text, std::string_view expected) {
    if (!text.starts_with(expected)) {
        return false;
    }
    text.remove_prefix(expected.size());
    return true;
}

// The age of a stream file this program names, or nothing for any other name.
std::optional<RecordingAge> AgeOfName(std::string_view name) {
    std::string time;
    if (!TakeText(name, "通道")) {
        return std::nullopt;
    }
    const std::optional<int> camera = TakeNumber(name);
    // `time` collects the 14 digits without the dash. They have a fixed width, so text order is
    // time order.
    if (!camera || !TakeText(name, "_") || !TakeDigits(name, 8, time) || !TakeText(name, "-") ||
        !TakeDigits(name, 6, time)) {
        return std::nullopt;
    }
    // The first session of a second has no suffix and counts as copy 1. Copies start at 2, so an
    // explicit "_0" or "_1" rejects the name; "_2.avi" gives copy 2.
    int copy = 1;
    if (TakeText(name, "_")) {
        const std::optional<int> number = TakeNumber(name);
        if (!number || *number < 2) {
            return std::nullopt;
        }
        copy = *number;
    }
    // Only ".avi" may be left: any other extension or trailing text rejects the name.
    if (name != ".avi") {
        return std::nullopt;
    }
    return RecordingAge{time, copy, *camera};
}

} // namespace

bool IsOwnRecordingName(const std::string& fileName) {
    return AgeOfName(fileName).has_value();
}

CDiskReserve::CDiskReserve(std::string folder, std::optional<std::uint64_t> keepFree,
                           bool deleteOldest)
    : m_folder(std::move(folder)), m_keepFree(keepFree), m_deleteOldest(deleteOldest) {}

CDiskReserve::Verdict CDiskReserve::Check(const std::set<std::string>& openFiles) {
    std::lock_guard lock(m_lock);
    std::optional<FolderSpace> space = SpaceOfFolder(m_folder);
    if (!space) {
        return Verdict::Record;
    }
    // Example: with a 1 GiB reserve the margin is 256 MiB, deleting starts below 1.125 GiB, and
    // resume means 1.25 GiB free.
    const std::uint64_t reserve = ReserveBytes(m_keepFree, space->size);
    const std::uint64_t resume = reserve + MarginOf(reserve);
    // Deleting starts half a margin above the reserve, so that what is written until the next
    // check does not take the disk below it.
    if (space->available < reserve + MarginOf(reserve) / 2 && m_deleteOldest) {
        space = DeleteOldest(*space, resume, openFiles);
    }
    // Hysteresis: while recording, a pause starts only below the reserve; once paused, recording
    // resumes only at the reserve plus the margin. So 1.1 GiB free keeps a pause going, while 1.3
    // GiB ends it.
    const bool paused = space->available < (m_paused ? resume : reserve);
    // Logs only when the state changes, not on every check.
    if (paused != m_paused) {
        LogMessage(paused ? "Recording paused: %llu bytes free in %s, the reserve is %llu bytes\n"
                          : "Recording resumes: %llu bytes free in %s, the reserve is %llu bytes\n",
                   static_cast<unsigned long long>(space->available), m_folder.c_str(),
                   static_cast<unsigned long long>(reserve));
        m_paused = paused;
    }
    return paused ? Verdict::Pause : Verdict::Record;
}

FolderSpace CDiskReserve::DeleteOldest(FolderSpace space, std::uint64_t target,
                                       const std::set<std::string>& openFiles) {
    // Both sides are lexically normalised, so spellings such as "a//b" and "a/./b" of an open file
    // still match and protect it.
    std::set<fs::path> open;
    for (const std::string& file : openFiles) {
        open.insert(fs::path(file).lexically_normal());
    }
    std::vector<std::pair<RecordingAge, fs::path>> recordings;
    std::error_code error;
    // With the error_code form, an unreadable folder gives an empty range instead of throwing, so
    // nothing is deleted.
    for (const auto& entry : fs::directory_iterator(m_folder, error)) {
        std::error_code typeError;
        // A link is not a recording, whatever it points to.
        if (entry.symlink_status(typeError).type() != fs::file_type::regular) {
            continue;
        }
        const auto age = AgeOfName(entry.path().filename().string());
        if (age && !open.contains(entry.path().lexically_normal())) {
            recordings.emplace_back(*age, entry.path());
        }
    }
    // Tuples sort by time text, then copy, then camera, so the oldest recording comes first.
    std::sort(recordings.begin(), recordings.end());
    for (const auto& [age, path] : recordings) {
        // Checked before each deletion, so the loop stops as soon as the target is met, possibly
        // before deleting anything.
        if (space.available >= target) {
            break;
        }
        std::error_code sizeError;
        // The size is read before deleting and used only in the log, which shows 0 if it could not
        // be read.
        const std::uintmax_t bytes = fs::file_size(path, sizeError);
        // A file that cannot be deleted is logged and the next oldest is tried.
        if (::unlink(path.c_str()) != 0) {
            LogMessage("Disk reserve: cannot delete %s: %s\n", path.c_str(), std::strerror(errno));
            continue;
        }
        LogMessage("Disk reserve: deleted %s (%llu bytes) to have %llu bytes free again\n",
                   path.c_str(), sizeError ? 0ULL : static_cast<unsigned long long>(bytes),
                   static_cast<unsigned long long>(target));
        // Re-reads the real free space after each deletion; if that fails the previous figure
        // stays, and the next older file may be deleted too.
        if (const std::optional<FolderSpace> now = SpaceOfFolder(m_folder)) {
            space = *now;
        }
    }
    return space;
}
