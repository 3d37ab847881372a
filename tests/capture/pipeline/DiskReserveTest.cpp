// The disk reserve on a small real file system that fills up: which files go, in which order,
// and when recording must pause.
#include "capture/pipeline/DiskReserve.h"

#include "ScratchFileSystem.h"
#include "SessionFixture.h"
#include "settings/RecordingSettings.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * kKiB;
// Reserve 2 MiB, so deleting or resuming aims for 2.5 MiB free.
constexpr std::uint64_t kReserve = 2 * kMiB;
constexpr std::uint64_t kResume = kReserve + kReserve / 4;

class DiskReserveTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        if (!m_disk.Mounted()) {
            GTEST_SKIP() << m_disk.SkipReason();
        }
    }

    std::string PathOf(const std::string& name) const { return m_disk.Path() + "/" + name; }
    void Write(const std::string& name, std::uint64_t bytes) const {
        ASSERT_TRUE(WriteFileOfSize(PathOf(name), bytes)) << name;
    }
    bool Exists(const std::string& name) const {
        std::error_code error;
        return fs::exists(fs::symlink_status(PathOf(name), error));
    }
    // Fills the file system with a file of another program until `available` bytes are free.
    void FillUntil(std::uint64_t available) const {
        fs::remove(PathOf("other-program.dat"));
        const std::uint64_t now = m_disk.Available();
        ASSERT_GT(now, available);
        Write("other-program.dat", now - available);
    }

    CScratchFileSystem m_disk{8 * kMiB};
};

} // namespace

TEST(DiskReserve, IsTheConfiguredSizeElseTheLargerOfOneGibibyteAndTwoPercent) {
    constexpr std::uint64_t kGiB = 1024 * kMiB;
    const struct {
        std::uint64_t size;
        std::optional<std::uint64_t> keepFree;
        std::uint64_t reserve;
    } cases[] = {
        {8 * kMiB, std::nullopt, kGiB},  // a small stick: 1 GiB, more than it holds
        {32 * kGiB, std::nullopt, kGiB}, // 2 % would be 655 MiB
        {50 * kGiB, std::nullopt, kGiB}, // the two meet
        {1000 * kGiB, std::nullopt, 20 * kGiB},
        {1000 * kGiB, 12 * kMiB, 12 * kMiB}, // configured, smaller or larger
        {8 * kMiB, 2 * kGiB, 2 * kGiB},
        {8 * kMiB, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReserveBytes(c.keepFree, c.size), c.reserve) << c.size;
    }
}

TEST(DiskReserve, KnowsTheNamesOfItsOwnRecordingsOnly) {
    const struct {
        const char* name;
        bool own;
    } cases[] = {
        {"通道0_20260101-120000.avi", true},
        {"通道15_20261231-235959.avi", true},
        {"通道3_20260101-120000_2.avi", true},
        {"通道3_20260101-120000_17.avi", true},
        {"通道3_20260101-120000_1.avi", false}, // the first copy has no number
        {"通道3_20260101-120000_02.avi", false},
        {"通道03_20260101-120000.avi", false},
        {"通道_20260101-120000.avi", false},
        {"通道0_2026011-120000.avi", false},
        {"通道0_20260101-1200000.avi", false},
        {"通道0_20260101_120000.avi", false},
        {"通道0_20260101-120000.avi.part", false},
        {"通道0_20260101-120000.AVI", false},
        {"通道0_20260101-120000.mp4", false},
        {"x通道0_20260101-120000.avi", false},
        {"channel0_20260101-120000.avi", false},
        {"通道0_20260101-120000_.avi", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsOwnRecordingName(c.name), c.own) << c.name;
    }
}

TEST_F(DiskReserveTest, BelowTheReserveDeletesTheOldestOwnRecordingsFirstAndNothingElse) {
    // Own recordings of 1 MiB, named in an order unlike their age.
    for (const char* name : {"通道0_20260102-080000.avi", "通道1_20260101-100000.avi",
                             "通道0_20260101-100000_2.avi", "通道0_20260101-100000.avi"}) {
        Write(name, kMiB);
    }
    // Older by name, but still being written.
    Write("通道2_20250101-000000.avi", 256 * kKiB);
    // Not this program's recordings, whatever their names look like.
    const char* others[] = {"notes.txt",
                            "通道0_20200101-000000.avi.part",
                            "通道00_20200101-000000.avi",
                            "通道0_20200101-000000_1.avi",
                            "sub/通道0_20200101-000000.avi",
                            "通道9_20200101-000000.avi"};
    fs::create_directory(PathOf("sub"));
    for (const char* name : others) {
        Write(name, 64 * kKiB);
    }
    fs::remove(PathOf("通道9_20200101-000000.avi"));
    fs::create_symlink("notes.txt", PathOf("通道9_20200101-000000.avi"));
    fs::create_directory(PathOf("通道7_20200101-000000.avi"));
    FillUntil(kReserve - 800 * kKiB);

    CDiskReserve reserve(m_disk.Path(), kReserve, true);
    EXPECT_EQ(reserve.Check({PathOf("通道2_20250101-000000.avi")}), CDiskReserve::Verdict::Record);
    // Two files bring the space back above reserve and margin; the next in age is kept.
    EXPECT_FALSE(Exists("通道0_20260101-100000.avi"));
    EXPECT_FALSE(Exists("通道1_20260101-100000.avi"));
    EXPECT_TRUE(Exists("通道0_20260101-100000_2.avi"));
    EXPECT_TRUE(Exists("通道0_20260102-080000.avi"));
    EXPECT_GE(m_disk.Available(), kResume);
    EXPECT_TRUE(Exists("通道2_20250101-000000.avi"));
    for (const char* name : others) {
        EXPECT_TRUE(Exists(name)) << name;
    }
    EXPECT_TRUE(Exists("通道7_20200101-000000.avi"));
    EXPECT_TRUE(Exists("other-program.dat"));
    const std::string logged = LoggedText();
    const auto first = logged.find("Disk reserve: deleted " + PathOf("通道0_20260101-100000.avi") +
                                   " (1048576 bytes)");
    const auto second = logged.find("Disk reserve: deleted " + PathOf("通道1_20260101-100000.avi"));
    ASSERT_NE(first, std::string::npos) << logged;
    ASSERT_NE(second, std::string::npos) << logged;
    EXPECT_LT(first, second);

    // With the margin free, nothing goes.
    EXPECT_EQ(reserve.Check({}), CDiskReserve::Verdict::Record);
    EXPECT_TRUE(Exists("通道0_20260101-100000_2.avi"));

    // Still above the reserve but within half a margin of it: the next oldest goes already,
    // before recording could take the disk below the reserve.
    FillUntil(kReserve + 100 * kKiB);
    EXPECT_EQ(reserve.Check({}), CDiskReserve::Verdict::Record);
    EXPECT_FALSE(Exists("通道0_20260101-100000_2.avi"));
    EXPECT_TRUE(Exists("通道0_20260102-080000.avi"));
}

TEST_F(DiskReserveTest, WithoutDeletionPausesAtTheReserveAndResumesWithTheMarginFree) {
    Write("通道0_20260101-100000.avi", kMiB);
    Write("freed-later.dat", 512 * kKiB);
    FillUntil(kReserve - 400 * kKiB);

    CDiskReserve reserve(m_disk.Path(), kReserve, false);
    EXPECT_EQ(reserve.Check({}), CDiskReserve::Verdict::Pause);
    EXPECT_TRUE(Exists("通道0_20260101-100000.avi"));
    EXPECT_NE(LoggedText().find("Recording paused: "), std::string::npos) << LoggedText();

    // Back above the reserve, but not yet above the margin: still paused.
    fs::remove(PathOf("freed-later.dat"));
    ASSERT_GE(m_disk.Available(), kReserve);
    ASSERT_LT(m_disk.Available(), kResume);
    EXPECT_EQ(reserve.Check({}), CDiskReserve::Verdict::Pause);

    fs::remove(PathOf("other-program.dat"));
    EXPECT_EQ(reserve.Check({}), CDiskReserve::Verdict::Record);
    EXPECT_NE(LoggedText().find("Recording resumes: "), std::string::npos) << LoggedText();
    EXPECT_TRUE(Exists("通道0_20260101-100000.avi"));
}

TEST_F(DiskReserveTest, PausesWhenNothingMayBeDeletedAndResumesOnceSomethingMay) {
    Write("通道0_20260101-100000.avi", kMiB); // being written
    Write("photos.jpg", 512 * kKiB);
    FillUntil(kReserve - 400 * kKiB);

    CDiskReserve reserve(m_disk.Path(), kReserve, true);
    const std::set<std::string> open{PathOf("通道0_20260101-100000.avi")};
    EXPECT_EQ(reserve.Check(open), CDiskReserve::Verdict::Pause);
    EXPECT_TRUE(Exists("通道0_20260101-100000.avi"));
    EXPECT_TRUE(Exists("photos.jpg"));

    // The file is finished: now it may go, and recording goes on.
    EXPECT_EQ(reserve.Check({}), CDiskReserve::Verdict::Record);
    EXPECT_FALSE(Exists("通道0_20260101-100000.avi"));
    EXPECT_TRUE(Exists("photos.jpg"));
}

TEST(DiskReserve, AFolderWhoseSpaceCannotBeReadDoesNotPause) {
    EXPECT_FALSE(SpaceOfFolder("/nonexistent/vistrel/folder"));
    // Where it would be made: the file system of its nearest existing parent.
    const auto root = SpaceOfFolder("/");
    const auto nearest = SpaceOfFolder("/nonexistent/vistrel/folder", true);
    ASSERT_TRUE(root && nearest);
    EXPECT_EQ(nearest->size, root->size);
    CDiskReserve reserve("/nonexistent/vistrel/folder", std::nullopt, true);
    EXPECT_EQ(reserve.Check({}), CDiskReserve::Verdict::Record);
}
