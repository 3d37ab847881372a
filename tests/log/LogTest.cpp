/*
 * Tests the logging module: the day's file name, the folder the log goes to, and the line that is
 * written. The LogTest fixture points the log at a temporary folder for each process and test with
 * SetLogFolderOverride, and clears that override in TearDown; Logged reads today's file from
 * there. The folder tests without the fixture check the default folder. They run the probe program
 * as built and as copies elsewhere through popen, with a chosen environment, and compare the
 * folder it prints.
 */
#include "log/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened gives an empty string, which the tests read as nothing logged.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The local calendar day, from which LogFileName gives the name of today's file.
std::tm Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Each test logs into a folder of its own: the tests of this program run in parallel processes.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("vistrel-log-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removed first, so that the folder is known to be absent before the first line is logged.
        std::filesystem::remove_all(m_folder);
        SetLogFolderOverride(m_folder.string());
    }
    void TearDown() override {
        // Cleared so that later tests in this process, such as the LogFolder ones, see the default
        // folder again.
        SetLogFolderOverride(std::nullopt);
        std::filesystem::remove_all(m_folder);
    }

    // Today's log file.
    std::string Logged() const { return ReadAll((m_folder / LogFileName(Today())).string()); }

    std::filesystem::path m_folder;
};

} // namespace

TEST(LogFileName, IsTheLocalDateWithTwoDigitMonthAndDay) {
    std::tm day{};
    day.tm_year = 2013 - 1900;
    // tm_mon counts from zero and tm_year from 1900, so this day is 2013-05-31.
    day.tm_mon = 4;
    day.tm_mday = 31;
    EXPECT_EQ(LogFileName(day), "2013-05-31.log");
    day.tm_year = 2027 - 1900;
    day.tm_mon = 0;
    day.tm_mday = 1;
    EXPECT_EQ(LogFileName(day), "2027-01-01.log");
}

TEST(LogFolder, IsTheFolderLogBesideTheProgram) {
    // The running test binary itself; this test uses no override, so its folder is Log beside it.
    const auto program = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(LogFolder(), (program.parent_path() / "Log").string());
    EXPECT_TRUE(std::filesystem::is_directory(LogFolder()));
}

namespace {

// Runs the probe program with `environment` (shell assignments) before it; answers the log
// folder it printed, or "" when it failed.
std::string ProbeLogFolder(const std::filesystem::path& program, const std::string& environment) {
    // The assignments run in the same shell before the probe; timeout ends a hung probe, and its
    // nonzero status then makes the answer "".
    const std::string command = environment + " timeout 20 '" + program.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return {};
    }
    char line[4096] = {};
    // Only the first line is read: the probe prints the folder with one puts.
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    if (pclose(pipe) != 0 || !read) {
        return {};
    }
    std::string folder = line;
    if (!folder.empty() && folder.back() == '\n') {
        folder.pop_back();
    }
    return folder;
}

} // namespace

TEST(LogFolder, IsBesideTheProgramOnlyInItsBuildTree) {
    namespace fs = std::filesystem;
    // The probe as built, in the build tree.
    const fs::path built = LOG_FOLDER_PROBE;
    const fs::path scratch =
        fs::temp_directory_path() / ("vistrel-log-probe-" + std::to_string(::getpid()));
    // In the build tree, in a folder that another user owns (as an installed program is for
    // root too; only root can give a folder away).
    const fs::path foreign = built.parent_path() / ("probe-foreign-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::remove_all(foreign);
    struct {
        const char* name;
        fs::path program;
        std::string environment;
        fs::path expected;
    } cases[] = {
        {"run from its build tree", built, "XDG_STATE_HOME=" + (scratch / "state").string(),
         built.parent_path() / "Log"},
        {"installed", scratch / "usr" / "bin" / "probe",
         "XDG_STATE_HOME=" + (scratch / "state").string(), scratch / "state" / "vistrel" / "Log"},
        {"installed, without XDG_STATE_HOME", scratch / "usr" / "bin" / "probe",
         "unset XDG_STATE_HOME; HOME=" + (scratch / "home").string(),
         scratch / "home" / ".local" / "state" / "vistrel" / "Log"},
        {"in another user's folder", foreign / "probe",
         "XDG_STATE_HOME=" + (scratch / "state").string(), scratch / "state" / "vistrel" / "Log"},
    };
    for (const auto& c : cases) {
        // Only root can hand a folder to another user, so this case is skipped for anyone else.
        if (c.program.parent_path() == foreign && ::geteuid() != 0) {
            continue;
        }
        // Copies are made once; the two installed cases share the same copy.
        if (c.program != built && !fs::exists(c.program)) {
            fs::create_directories(c.program.parent_path());
            fs::copy_file(built, c.program);
        }
        if (c.program.parent_path() == foreign) {
            // Hands the folder to another user before the probe runs from it.
            ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
        }
        EXPECT_EQ(ProbeLogFolder(c.program, c.environment), c.expected.string()) << c.name;
        // Today's file in the expected folder must hold the probe's line, which shows the probe
        // logged there and did not merely name it.
        EXPECT_FALSE(ReadAll((c.expected / LogFileName(Today())).string()).empty()) << c.name;
        if (c.program != built) {
            // A copy must not create Log beside itself.
            EXPECT_FALSE(fs::exists(c.program.parent_path() / "Log")) << c.name;
        }
    }
    fs::remove_all(scratch);
    fs::remove_all(foreign);
}

TEST_F(LogTest, FirstLineOfTheDayCreatesTheFolderAndTheDaysFile) {
    // SetUp removed the folder, so logging must create it.
    EXPECT_FALSE(std::filesystem::exists(m_folder));
    LogMessage("first\n");
    EXPECT_EQ(LogFolder(), m_folder.string());
    EXPECT_FALSE(Logged().empty());
}

TEST_F(LogTest, WritesATimeStampedLineWithTheFormattedText) {
    LogMessage("cam num=%d\n", 3);
    const std::string text = Logged();
    // An 11-byte "[hh:mm:ss] " stamp, then the text; its own newline is kept and one more is
    // added, hence the two.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\[\d\d:\d\d:\d\d\] cam num=3\n\n)"))) << text;
}

TEST_F(LogTest, TextWithoutNewlineMakesExactlyOneLine) {
    LogMessage("%s and %s", "one", "two");
    const std::string text = Logged();
    // Text with no newline of its own gets exactly one.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\[\d\d:\d\d:\d\d\] one and two\n)"))) << text;
}

TEST_F(LogTest, CutsTextsLongerThanTheLineBuffer) {
    const std::string longText(5000, 'x');
    LogMessage("%s", longText.c_str());
    const std::string text = Logged();
    // The 11-byte stamp, 1011 of the 5000 x's, and the added newline: 1023 bytes.
    ASSERT_EQ(text.size(), 11u + 1011u + 1u);
    EXPECT_EQ(text.substr(11, 1011), std::string(1011, 'x'));
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(LogTest, CutTextNeverEndsInsideACharacter) {
    // 1010 ASCII bytes, then a three-byte character that crosses the 1011-byte limit.
    const std::string longText = std::string(1010, 'a') + "通道";
    LogMessage("%s", longText.c_str());
    const std::string text = Logged();
    // The three-byte character would end at byte 1013, past 1011, so it is dropped whole, and 1010
    // a's and the newline remain.
    EXPECT_EQ(text.substr(11), std::string(1010, 'a') + "\n");
}
