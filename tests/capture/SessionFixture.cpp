/*
 * Scratch and log folders for each test, named by process id and test name. SetUp clears
 * leftovers, creates the recording folder and points the log at the test's own folder. TearDown
 * drops the camera-list and log overrides and removes both folders, so the next test in the
 * process starts without them. The other helpers read back what a test produced: today's log, a
 * decoded stream with its checks, and chroma values of a picture region. A fixed local time also
 * starts the stepping clock.
 */
#include "SessionFixture.h"

#include "log/Log.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void SessionTest::SetUp() {
    m_folder = fs::temp_directory_path() /
               ("vistrel-session-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    m_logFolder = m_folder.string() + "-log";
    // Removing first clears what an earlier run with the same process id and test name left
    // behind.
    fs::remove_all(m_folder);
    fs::remove_all(m_logFolder);
    fs::create_directories(m_folder);
    // Tests of one program run in parallel processes; each reads only its own log.
    SetLogFolderOverride(m_logFolder.string());
}

void SessionTest::TearDown() {
    SetCameraListOverride(std::nullopt);
    SetLogFolderOverride(std::nullopt);
    fs::remove_all(m_folder);
    fs::remove_all(m_logFolder);
}

std::string SessionTest::LoggedText() const {
    // LogFileName gets the local date of now, so only today's log file is read.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ifstream file(m_logFolder / LogFileName(local));
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<DecodedPicture> SessionTest::FinishedStream(const std::string& path) {
    const DecodedStream stream = DecodeH264File(path);
    EXPECT_TRUE(stream.opened) << path;
    EXPECT_EQ(stream.errors, 0) << path;
    EXPECT_TRUE(EndsWithEndCode(ReadFileBytes(path))) << path;
    return stream.pictures;
}

CSteppingClock::CSteppingClock(int year, int month, int day, int hour, int minute, int second)
    : m_next(LocalTimeOf(year, month, day, hour, minute, second)) {}

std::time_t CSteppingClock::LocalTimeOf(int year, int month, int day, int hour, int minute,
                                        int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // std::tm counts years from 1900 and months from 0. A tm_isdst of -1 lets mktime work out
    // whether daylight saving applies on that date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

namespace {

cv::Rect ChromaRegion(cv::Rect lumaRegion) {
    // Halves every coordinate, because the U plane is half the luma size in each direction: luma
    // (10, 20, 40, 60) becomes (5, 10, 20, 30). Odd values round down.
    return {lumaRegion.x / 2, lumaRegion.y / 2, lumaRegion.width / 2, lumaRegion.height / 2};
}

} // namespace

double MinU(const DecodedPicture& picture, cv::Rect lumaRegion) {
    double lowest = 0;
    // Only the minimum is asked for; the maximum and both locations are left out.
    cv::minMaxLoc(picture.u(ChromaRegion(lumaRegion)), &lowest);
    return lowest;
}

RecordingSettings WithoutReserve() {
    RecordingSettings settings;
    settings.keepFree = 0;
    return settings;
}
