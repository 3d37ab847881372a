// vistrel-record's command line: what each option gives, and what is a usage error.
#include "tools/vistrel-record/RecorderOptions.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Splits on whitespace by stream extraction, so runs of spaces collapse and an empty line yields
// no words; the result stands for the arguments after the program name.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

} // namespace

TEST(RecorderOptions, ReadsTheRecordingSettingsOfTheSession) {
    std::string error;
    // An empty argument list is not an error: the three recording settings then test as unset or
    // false rather than taking a value.
    const auto none = ParseRecorderOptions({}, error);
    ASSERT_TRUE(none) << error;
    EXPECT_FALSE(none->segmentSeconds);
    EXPECT_FALSE(none->keepFree);
    EXPECT_FALSE(none->noDelete);

    const auto options = ParseRecorderOptions(
        Words("--segment 60 --keep-free 12M --no-delete --seconds 5 --folder /tmp/x"), error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->segmentSeconds, 60);
    // Size suffixes are binary multiples: 12M gives 12 << 20 = 12582912 bytes.
    EXPECT_EQ(options->keepFree, 12u << 20);
    EXPECT_TRUE(options->noDelete);
    EXPECT_EQ(options->seconds, 5);
    EXPECT_EQ(options->folder, "/tmp/x");

    // The cases reach both ends of the segment range (1 and 86400), the K and G suffixes, a bare
    // byte count and the options in reverse order; each time noDelete stays false because it is
    // not given.
    const struct {
        const char* line;
        int segmentSeconds;
        std::uint64_t keepFree;
    } cases[] = {
        {"--segment 1 --keep-free 0", 1, 0},
        {"--segment 86400 --keep-free 2G", 86400, 2ull << 30},
        {"--segment 3600 --keep-free 1536K", 3600, 1536ull << 10},
        {"--keep-free 4096 --segment 600", 600, 4096},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseRecorderOptions(Words(c.line), error);
        ASSERT_TRUE(parsed) << c.line << ": " << error;
        EXPECT_EQ(parsed->segmentSeconds, c.segmentSeconds) << c.line;
        EXPECT_EQ(parsed->keepFree, c.keepFree) << c.line;
        EXPECT_FALSE(parsed->noDelete) << c.line;
    }
}

// Zero, 86401, fractions, words, a negative size, the unknown suffix MB and 99999999T, which is
// about 1.1 × 10^20 bytes and more than a 64-bit count holds, must all fail with a message naming
// the option.
TEST(RecorderOptions, BadValuesAreUsageErrorsThatSayWhich) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"--segment 0", "--segment"},
        {"--segment 86401", "--segment"},
        {"--segment 1.5", "--segment"},
        {"--segment hour", "--segment"},
        {"--segment", "--segment needs a value"},
        {"--keep-free 12MB", "--keep-free"},
        {"--keep-free -1G", "--keep-free"},
        {"--keep-free 1.5G", "--keep-free"},
        {"--keep-free 99999999T", "--keep-free"},
        {"--keep-free", "--keep-free needs a value"},
        {"--no-delete=yes", "unknown option --no-delete=yes"},
    };
    for (const auto& c : cases) {
        // A fresh error string per case, so a message left by an earlier case cannot satisfy this
        // one's check.
        std::string error;
        EXPECT_FALSE(ParseRecorderOptions(Words(c.line), error)) << c.line;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << ": " << error;
    }
}

TEST(RecorderOptions, TheUsageNamesEveryOption) {
    // Checked by substring in kRecorderUsage, so the emulated camera's replug=N form has to appear
    // word for word.
    for (const char* option : {"--cameras", "--folder", "--seconds", "--segment", "--keep-free",
                               "--no-delete", "--wall", "emulated:replug=N"}) {
        EXPECT_NE(std::string(kRecorderUsage).find(option), std::string::npos) << option;
    }
}
