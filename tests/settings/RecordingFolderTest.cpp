/*
 * Tests how the recording settings file is read and written. Load takes the folder from the root's
 * first child by position and the recording settings by element name, and any value that is
 * missing or does not read takes its default. WriteFolder says whether it updated the existing
 * document in place, rebuilt a new one, or failed, and a failed write leaves the saved bytes as
 * they were with no extra files beside them. Each fixture test works in a folder of its own that
 * is removed at tear-down. Further tests cover the byte-size and segment-length parsers, UTF-8
 * conversion, where the user's file lives and how an earlier file in the current directory is
 * taken over, and hostile files: deep nesting, FIFOs, another user's file.
 */
#include "settings/RecordingFolder.h"

#include "settings/ByteSize.h"
#include "settings/TextEncoding.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives every test an empty folder of its own and the settings file path inside it, which is
// passed to CRecordingFolder explicitly.
class RecordingFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name go into the folder name, so concurrent test processes
        // and different tests never share a folder.
        m_folder = fs::temp_directory_path() /
                   ("vistrel-settings-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
        // The file takes the name CRecordingFolder uses itself, so the tests read and write the
        // same file the class would pick inside that folder.
        m_file = (m_folder / CRecordingFolder::kSettingFileName).string();
    }
    // remove_all also clears any leftover temporary files, FIFOs and subfolders that a test
    // created.
    void TearDown() override { fs::remove_all(m_folder); }

    // Binary mode writes the bytes exactly as given; the temporary stream is flushed and closed
    // when the statement ends, before the code under test opens the file.
    void WriteSettingFile(const std::string& content) const {
        std::ofstream(m_file, std::ios::binary) << content;
    }

    // Returns the whole file byte for byte, or an empty string if it cannot be opened.
    std::string ReadSettingFile() const {
        std::ifstream file(m_file, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // Names in the folder besides the settings file: temporary files left behind.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            // Both sides are built from m_folder, so the settings file's own entry compares equal
            // and is the only one skipped.
            if (entry.path() != m_file) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    fs::path m_folder;
    std::string m_file;
};

// Files of this process may grow to `bytes` at most while it lives; writing past that fails
// (for every user, as on a full disk) instead of raising the signal.
class CScopedFileSizeLimit {
public:
    // Only the soft limit changes: the hard limit is copied from the saved value, and a process
    // may lower its soft limit without privileges.
    explicit CScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // The handler is swapped before the limit is set, so the default action, which ends the
        // process, is never in force while the limit is low.
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the old handler, so no write can hit the small limit once the
    // signal's default action is back.
    ~CScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }

private:
    // Value-initialised so the destructor restores a defined value even if getrlimit failed.
    rlimit m_old{};
    sighandler_t m_oldHandler;
};

// The same declaration a rebuilt file starts with, as the write test below checks field by field.
const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n";

} // namespace

TEST_F(RecordingFolderTest, LoadReadsTheValueOfTheRootsFirstChildByPosition) {
    const struct {
        const char* content;
        bool read;
        const wchar_t* folder;
    } cases[] = {
        {"<Setting><VideoPath value=\"/srv/rec\" /></Setting>", true, L"/srv/rec"},
        // Other element names are read all the same.
        {"<Config><Folder value=\"/a\" /><VideoPath value=\"/b\" /></Config>", true, L"/a"},
        {"<Setting><VideoPath value=\"/home/用户/录像 &amp; more\" /></Setting>", true,
         L"/home/用户/录像 & more"},
        // A missing attribute gives an empty folder.
        {"<Setting><VideoPath /></Setting>", false, L""},
    };
    for (const auto& c : cases) {
        WriteSettingFile(std::string(kDeclaration) + c.content);
        CRecordingFolder folder(m_file);
        // Set before Load, so each case shows Load replaces the folder: the last case even clears
        // it to empty.
        folder.SetVideoPath(L"/before");
        EXPECT_EQ(folder.Load(), c.read) << c.content;
        EXPECT_EQ(folder.VideoPath(), c.folder) << c.content;
    }
}

TEST_F(RecordingFolderTest, LoadWithoutAUsableFileLeavesTheFolderEmpty) {
    const char* cases[] = {
        nullptr,                                             // no file
        "<Setting><VideoPath value=\"/x\">",                 // not well-formed
        "",                                                  // empty
        "<?xml version=\"1.0\" ?>\n<!-- just a comment -->", // no root element
        "<Setting></Setting>",                               // no child element
    };
    for (const char* content : cases) {
        // Removing first makes the null case truly fileless and keeps the previous case's content
        // from lingering; removing a missing file does not throw.
        fs::remove(m_file);
        if (content) {
            WriteSettingFile(content);
        }
        CRecordingFolder folder(m_file);
        EXPECT_FALSE(folder.Load()) << (content ? content : "no file");
        EXPECT_EQ(folder.VideoPath(), L"") << (content ? content : "no file");
    }
}

TEST_F(RecordingFolderTest, WriteWithoutAFileCreatesTheDocumentAndTheNextStartLoadsIt) {
    CRecordingFolder folder(m_file);
    folder.SetVideoPath(L"/media/rec");
    // With no file there is nothing to update, so the whole document is built anew.
    EXPECT_EQ(folder.WriteFolder(), CRecordingFolder::WriteResult::Rebuilt);

    TiXmlDocument document(m_file.c_str());
    ASSERT_TRUE(document.LoadFile(TIXML_ENCODING_UTF8));
    // The declaration must be the first node, ahead of the root element.
    const TiXmlDeclaration* declaration = document.FirstChild()->ToDeclaration();
    ASSERT_NE(declaration, nullptr);
    EXPECT_STREQ(declaration->Version(), "1.0");
    EXPECT_STREQ(declaration->Encoding(), "UTF-8");
    EXPECT_STREQ(declaration->Standalone(), "yes");
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ValueStr(), "Setting");
    const TiXmlElement* element = root->FirstChildElement();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->ValueStr(), "VideoPath");
    EXPECT_STREQ(element->Attribute("value"), "/media/rec");

    // A second object reading the same file stands for the program's next start.
    CRecordingFolder nextStart(m_file);
    EXPECT_TRUE(nextStart.Load());
    EXPECT_EQ(nextStart.VideoPath(), L"/media/rec");
}

TEST_F(RecordingFolderTest, WriteUpdatesAnExistingFileInPlace) {
    WriteSettingFile(std::string(kDeclaration) +
                     "<Config><Folder value=\"/old\" other=\"kept\" /><Second /></Config>");
    CRecordingFolder folder(m_file);
    // The characters <, & and > must be escaped when written and come back unchanged after UTF-8
    // decoding.
    folder.SetVideoPath(L"/new/通道 <&>");
    EXPECT_EQ(folder.WriteFolder(), CRecordingFolder::WriteResult::Updated);

    TiXmlDocument document(m_file.c_str());
    ASSERT_TRUE(document.LoadFile(TIXML_ENCODING_UTF8));
    const TiXmlElement* element = document.RootElement()->FirstChildElement();
    // The root and element names are kept as found: only the value attribute is replaced, while
    // the other attribute and the sibling element survive.
    EXPECT_EQ(element->ValueStr(), "Folder");
    EXPECT_EQ(FromUtf8(element->Attribute("value")), L"/new/通道 <&>");
    EXPECT_STREQ(element->Attribute("other"), "kept");
    EXPECT_NE(document.RootElement()->FirstChildElement("Second"), nullptr);
}

TEST_F(RecordingFolderTest, WriteRebuildsAFileItCannotUpdate) {
    // An unparseable file, a file without a root, and a root without a child all lack a first
    // child to update, so each is rebuilt.
    for (const char* content : {"not xml at all <", "<!-- no root -->", "<Setting/>"}) {
        WriteSettingFile(content);
        CRecordingFolder folder(m_file);
        folder.SetVideoPath(L"/rebuilt");
        EXPECT_EQ(folder.WriteFolder(), CRecordingFolder::WriteResult::Rebuilt) << content;
        CRecordingFolder reread(m_file);
        EXPECT_TRUE(reread.Load()) << content;
        EXPECT_EQ(reread.VideoPath(), L"/rebuilt") << content;
    }
}

TEST_F(RecordingFolderTest, ADamagedFileThatWouldNotReadBackIsRebuilt) {
    // Files that parse but print as something that reads back otherwise (found by fuzzing).
    using namespace std::string_literals;
    for (const std::string& content :
         {"<?xml v&\x83 encoding=\"U&amp; standaloen=\xff\x08\" ?>\n"
          "<Setting><VideoPath value=\"/old\" /></Setting>\n"s,
          "<Config><Folder value=\"/ho\xef\x00mre\" other=\xdc/></Config>"s}) {
        WriteSettingFile(content);
        CRecordingFolder folder(m_file);
        folder.SetVideoPath(L"/media/录像 <&\"'>");
        // Either an update or a rebuild is accepted; what matters is that the saved folder reads
        // back exactly.
        EXPECT_NE(folder.WriteFolder(), CRecordingFolder::WriteResult::Failed);
        CRecordingFolder reread(m_file);
        EXPECT_TRUE(reread.Load()) << content;
        EXPECT_EQ(reread.VideoPath(), L"/media/录像 <&\"'>") << content;
    }
}

TEST_F(RecordingFolderTest, LoadReadsTheRecordingSettingsByNameAndDefaultsTheRest) {
    // A default-constructed RecordingSettings, compared with an unloaded object at the end.
    const RecordingSettings defaults;
    const struct {
        const char* entries;
        int segmentSeconds;
        std::optional<std::uint64_t> keepFree;
        bool deleteOldest;
    } cases[] = {
        {"", 3600, std::nullopt, true}, // a file of an earlier version
        {"<SegmentSeconds value=\"600\" /><KeepFree value=\"12M\" />"
         "<DeleteOldest value=\"false\" />",
         600, 12ull << 20, false},
        // Any order, other elements between them.
        {"<DeleteOldest value=\"true\" /><Other /><KeepFree value=\"2G\" />", 3600, 2ull << 30,
         true},
        {"<KeepFree value=\"auto\" /><SegmentSeconds value=\"86400\" />", 86400, std::nullopt,
         true},
        // Values that do not read take the default.
        {"<SegmentSeconds value=\"0\" /><KeepFree value=\"12Q\" /><DeleteOldest value=\"no\" />",
         3600, std::nullopt, true},
        {"<SegmentSeconds value=\"86401\" /><KeepFree /><DeleteOldest />", 3600, std::nullopt,
         true},
        {"<SegmentSeconds value=\"1.5\" />", 3600, std::nullopt, true},
    };
    for (const auto& c : cases) {
        WriteSettingFile(std::string(kDeclaration) + "<Setting><VideoPath value=\"/srv\" />" +
                         c.entries + "</Setting>");
        CRecordingFolder folder(m_file);
        // A segment length of 5 is set before Load, so every expected value proves Load replaced
        // it instead of keeping it: 3600 is the default, nullopt for keepFree is the automatic
        // reserve, true is the default for deleting the oldest.
        RecordingSettings changed;
        changed.segmentSeconds = 5;
        folder.SetRecording(changed);
        EXPECT_TRUE(folder.Load()) << c.entries;
        EXPECT_EQ(folder.Recording().segmentSeconds, c.segmentSeconds) << c.entries;
        EXPECT_EQ(folder.Recording().keepFree, c.keepFree) << c.entries;
        EXPECT_EQ(folder.Recording().deleteOldest, c.deleteOldest) << c.entries;
    }
    // The folder is still read by position: an entry named like a setting in its place is the
    // folder's.
    WriteSettingFile("<Setting><SegmentSeconds value=\"/x\" /><SegmentSeconds value=\"60\" />"
                     "</Setting>");
    CRecordingFolder folder(m_file);
    EXPECT_TRUE(folder.Load());
    EXPECT_EQ(folder.VideoPath(), L"/x");
    // The second SegmentSeconds supplies 60; the first one's value "/x" would not read as seconds
    // and would only give the default.
    EXPECT_EQ(folder.Recording().segmentSeconds, 60);
    // An object that has not loaded anything holds the defaults.
    EXPECT_EQ(CRecordingFolder(m_file).Recording(), defaults);
}

TEST_F(RecordingFolderTest, WriteKeepsTheFolderEntryAsItWasAndAddsOrUpdatesTheSettings) {
    WriteSettingFile(std::string(kDeclaration) +
                     "<Setting><VideoPath value=\"/old\" /><KeepFree value=\"1G\" />"
                     "<Later value=\"kept\" /></Setting>");
    CRecordingFolder folder(m_file);
    ASSERT_TRUE(folder.Load());
    RecordingSettings settings;
    settings.segmentSeconds = 900;
    // 1536 MiB is not a whole number of GiB, so it is written as "1536M", the shortest exact text.
    settings.keepFree = 1536ull << 20;
    settings.deleteOldest = false;
    folder.SetRecording(settings);
    EXPECT_EQ(folder.WriteFolder(), CRecordingFolder::WriteResult::Updated);

    TiXmlDocument document(m_file.c_str());
    ASSERT_TRUE(document.LoadFile(TIXML_ENCODING_UTF8));
    // The object loaded "/old", so the folder entry is written back with the same name and value.
    const TiXmlElement* element = document.RootElement()->FirstChildElement();
    EXPECT_EQ(element->ValueStr(), "VideoPath");
    EXPECT_STREQ(element->Attribute("value"), "/old");
    const std::pair<const char*, const char*> entries[] = {{"SegmentSeconds", "900"},
                                                           {"KeepFree", "1536M"},
                                                           {"DeleteOldest", "false"},
                                                           {"Later", "kept"}};
    // Each setting is found by name, so their order is not checked; the unknown Later entry must
    // survive the write.
    for (const auto& [name, value] : entries) {
        const TiXmlElement* entry = document.RootElement()->FirstChildElement(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_STREQ(entry->Attribute("value"), value) << name;
    }
    CRecordingFolder reread(m_file);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.Recording(), settings);

    // Back to the automatic reserve, in a file written anew.
    fs::remove(m_file);
    settings.keepFree.reset();
    folder.SetRecording(settings);
    EXPECT_EQ(folder.WriteFolder(), CRecordingFolder::WriteResult::Rebuilt);
    EXPECT_NE(ReadSettingFile().find("<KeepFree value=\"auto\" />"), std::string::npos)
        << ReadSettingFile();
    // The same object reloads the new file; the folder is still "/old" because the writing object
    // kept the value it loaded first.
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.Recording(), settings);
    EXPECT_EQ(reread.VideoPath(), L"/old");
}

TEST(ByteSize, ReadsBytesWithBinaryUnitsAndWritesTheShortestText) {
    const struct {
        const char* text;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"0", 0},
        {"100", 100},
        {"12K", 12ull << 10},
        {"12M", 12ull << 20},
        {"2G", 2ull << 30},
        {"3T", 3ull << 40},
        {"16777215T", 16777215ull << 40},
        {"16777216T", std::nullopt}, // beyond 2^64 - 1
        {"18446744073709551616", std::nullopt},
        {"", std::nullopt},
        {"M", std::nullopt},
        {"12m", std::nullopt},
        {"12MB", std::nullopt},
        {"1.5G", std::nullopt},
        {"-1M", std::nullopt},
        {" 12M", std::nullopt},
        {"12P", std::nullopt},
    };
    // 16777215T is (2^24 - 1) * 2^40 = 2^64 - 2^40, which fits in 64 bits; one more T is 2^64 and
    // is refused. Units are upper case K, M, G, T only, with no B suffix, fraction, sign or
    // spaces.
    for (const auto& c : cases) {
        EXPECT_EQ(ParseByteSize(c.text), c.bytes) << c.text;
    }
    // 1025 is not a whole number of KiB, so it must come out as plain digits; 5 << 50 exceeds
    // every unit, so it is written in T.
    for (const std::uint64_t bytes :
         {0ull, 1ull, 1023ull, 1024ull, 1536ull << 20, 2ull << 30, 5ull << 50, 1025ull}) {
        EXPECT_EQ(ParseByteSize(ByteSizeText(bytes)), bytes) << ByteSizeText(bytes);
    }
    EXPECT_EQ(ByteSizeText(2ull << 30), "2G");
    EXPECT_EQ(ByteSizeText(1536ull << 20), "1536M");
    EXPECT_EQ(ByteSizeText(5ull << 50), "5120T");
    // Below 1024 whole bytes are shown; from KiB up there is one decimal, e.g. 1536 / 1024 = 1.5
    // KB.
    EXPECT_EQ(ReadableByteSize(900), "900 B");
    EXPECT_EQ(ReadableByteSize(1536), "1.5 KB");
    EXPECT_EQ(ReadableByteSize(12ull << 30), "12.0 GB");
    EXPECT_EQ(ReadableByteSize(3ull << 40), "3.0 TB");
}

TEST(SegmentSeconds, AreWholeSecondsFromOneToADay) {
    EXPECT_EQ(ParseSegmentSeconds("1"), 1);
    EXPECT_EQ(ParseSegmentSeconds("3600"), 3600);
    EXPECT_EQ(ParseSegmentSeconds("86400"), 86400);
    // Only plain decimal digits from 1 to 86400 are accepted: no unit, sign, fraction, exponent or
    // leading space.
    for (const char* bad : {"0", "-60", "86401", "60s", "1.5", "", " 60", "1e3"}) {
        EXPECT_FALSE(ParseSegmentSeconds(bad)) << bad;
    }
}

TEST(TextEncoding, RoundTripsAndReplacesInvalidBytes) {
    const WString text = L"/home/用户/🎥 rec";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(L"通道"), "通道");
    EXPECT_EQ(FromUtf8("a\xff"
                       "b"),
              L"a\xFFFD"
              L"b");
    // Each byte of a broken sequence becomes its own U+FFFD, so two bad bytes give two replacement
    // characters.
    EXPECT_EQ(FromUtf8("\xe9\x80"), L"\xFFFD\xFFFD"); // cut short
    EXPECT_EQ(FromUtf8("\xc0\xaf"), L"\xFFFD\xFFFD"); // overlong
}

TEST_F(RecordingFolderTest, AWriteThatFailsLeavesTheSavedFileAsItWasAndSaysSo) {
    const std::string saved =
        std::string(kDeclaration) + "<Setting><VideoPath value=\"/saved/before\" /></Setting>\n";
    CRecordingFolder folder(m_file);
    // Even the declaration alone is longer than the 16-byte limit, so any new file fails partway
    // through writing.
    folder.SetVideoPath(L"/a/much/longer/folder/than/the/file/may/take/now");
    {
        // The disk fills up after a few bytes of the new file.
        WriteSettingFile(saved);
        // The saved file is written before the limit is set, so only the write under test is cut
        // short.
        CScopedFileSizeLimit full(16);
        EXPECT_EQ(folder.WriteFolder(), CRecordingFolder::WriteResult::Failed);
    }
    // The saved bytes are unchanged and no partial file remains beside them.
    EXPECT_EQ(ReadSettingFile(), saved);
    EXPECT_TRUE(OtherFiles().empty());
    CRecordingFolder reread(m_file);
    EXPECT_TRUE(reread.Load());
    EXPECT_EQ(reread.VideoPath(), L"/saved/before");

    // The new file cannot take the old one's place (here a folder stands there, which is
    // neither read nor replaced).
    fs::remove(m_file);
    // A non-empty folder stands at the file's path: Load must fail on it, and the write must
    // neither remove it nor leave files behind.
    fs::create_directories(fs::path(m_file) / "kept");
    EXPECT_FALSE(CRecordingFolder(m_file).Load());
    EXPECT_EQ(folder.WriteFolder(), CRecordingFolder::WriteResult::Failed);
    EXPECT_TRUE(fs::is_directory(fs::path(m_file) / "kept"));
    EXPECT_TRUE(OtherFiles().empty());

    // No file can be created where the settings file should be: a file stands where its
    // folder would be created.
    std::ofstream(m_folder / "blocked") << "in the way";
    // The folder above the settings file would have to be created under a regular file, which
    // cannot be done.
    CRecordingFolder nowhere((m_folder / "blocked" / "vistrel" / "setting.xml").string());
    nowhere.SetVideoPath(L"/x");
    EXPECT_EQ(nowhere.WriteFolder(), CRecordingFolder::WriteResult::Failed);
    EXPECT_TRUE(fs::is_regular_file(m_folder / "blocked"));
}

TEST_F(RecordingFolderTest, ASavedFileKeepsItsPermissionsAndLeavesNoTemporaryFile) {
    WriteSettingFile(std::string(kDeclaration) + "<Setting><VideoPath value=\"/old\" /></Setting>");
    // Mode 0600 set here must still hold after both writes.
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write);
    CRecordingFolder folder(m_file);
    for (const wchar_t* path : {L"/first", L"/second/通道"}) {
        folder.SetVideoPath(path);
        EXPECT_EQ(folder.WriteFolder(), CRecordingFolder::WriteResult::Updated);
        CRecordingFolder reread(m_file);
        EXPECT_TRUE(reread.Load());
        EXPECT_EQ(reread.VideoPath(), path);
    }
    // Masking with perms::all drops any bits outside the permission set before comparing.
    EXPECT_EQ(fs::status(m_file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(OtherFiles().empty());
}

TEST(UserSettingFile, IsInTheUsersConfigurationFolder) {
    const struct {
        const char* configHome; // null: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/srv/config", "/home/tester", "/srv/config/vistrel/setting.xml"},
        {nullptr, "/home/tester", "/home/tester/.config/vistrel/setting.xml"},
        {"", "/home/tester", "/home/tester/.config/vistrel/setting.xml"},
        // A relative XDG_CONFIG_HOME is not used.
        {"config", "/home/tester", "/home/tester/.config/vistrel/setting.xml"},
        // Nothing known: the current directory, where earlier versions kept the file.
        {nullptr, nullptr, "setting.xml"},
    };
    for (const auto& c : cases) {
        // Each scoped variable is set, or unset for null, only for one iteration and restored at
        // its end.
        const CScopedEnvironment configHome("XDG_CONFIG_HOME", c.configHome);
        const CScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(CRecordingFolder::UserSettingFile(), c.expected)
            << (c.configHome ? c.configHome : "unset");
    }
}

namespace {

// The user's settings file under a configuration folder of the test's own, with the program
// started in another folder that may hold a "setting.xml" of an earlier version.
class UserSettingFileTest : public RecordingFolderTest {
protected:
    // The user's file lives under a configuration folder of the test's own, and the program starts
    // in a folder where a relative "setting.xml" names the earlier file.
    void SetUp() override {
        RecordingFolderTest::SetUp();
        m_userFile = m_folder / "config" / "vistrel" / "setting.xml";
        m_earlierFile = m_folder / "started-here" / "setting.xml";
        fs::create_directories(m_earlierFile.parent_path());
        m_previousDirectory = fs::current_path();
        // After this, the relative name "setting.xml" resolves to the earlier file.
        fs::current_path(m_earlierFile.parent_path());
        m_configHome.emplace("XDG_CONFIG_HOME", (m_folder / "config").c_str());
    }
    void TearDown() override {
        // The variable is restored and the working directory moved back before the base class
        // removes the folder the process is standing in.
        m_configHome.reset();
        fs::current_path(m_previousDirectory);
        RecordingFolderTest::TearDown();
    }

    // The folder goes into the attribute unescaped, so callers pass plain paths only.
    static void Write(const fs::path& file, const std::string& folder) {
        std::ofstream(file, std::ios::binary)
            << kDeclaration << "<Setting><VideoPath value=\"" << folder
            << "\" /><Later value=\"kept\" /></Setting>\n";
    }
    // The folder a program started now would record into.
    static WString FolderAtStart() {
        // Default-constructed, the object uses the user's settings file.
        CRecordingFolder folder;
        // The result is ignored: a failed load leaves the folder empty.
        folder.Load();
        return folder.VideoPath();
    }

    std::optional<CScopedEnvironment> m_configHome;
    fs::path m_userFile;
    fs::path m_earlierFile;
    fs::path m_previousDirectory;
};

} // namespace

TEST_F(UserSettingFileTest, AnEarlierFileInTheCurrentDirectoryIsReadOnceAndSavedToTheNewPlace) {
    EXPECT_EQ(CRecordingFolder::UserSettingFile(), m_userFile.string());
    Write(m_earlierFile, "/srv/earlier");
    EXPECT_EQ(FolderAtStart(), L"/srv/earlier");
    // Reading the earlier file creates nothing at the new place.
    EXPECT_FALSE(fs::exists(m_folder / "config"));

    // The next save creates the folder and the file, keeping the file's other entries.
    CRecordingFolder folder;
    ASSERT_TRUE(folder.Load());
    folder.SetVideoPath(L"/srv/chosen");
    // The document read from the earlier file is updated and saved under the configuration folder,
    // which is created for it.
    EXPECT_EQ(folder.WriteFolder(), CRecordingFolder::WriteResult::Updated);
    TiXmlDocument document(m_userFile.c_str());
    ASSERT_TRUE(document.LoadFile(TIXML_ENCODING_UTF8));
    EXPECT_STREQ(document.RootElement()->FirstChildElement()->Attribute("value"), "/srv/chosen");
    ASSERT_NE(document.RootElement()->FirstChildElement("Later"), nullptr);

    // From then on the new file is the only one read, wherever the program starts.
    Write(m_earlierFile, "/srv/planted");
    EXPECT_EQ(FolderAtStart(), L"/srv/chosen");
    // Starting in another directory reads the same file.
    fs::current_path(m_folder);
    EXPECT_EQ(FolderAtStart(), L"/srv/chosen");
}

TEST_F(UserSettingFileTest, WithoutAnyFileTheFirstSaveCreatesTheFileInTheNewPlace) {
    // With no XDG_CONFIG_HOME, the file goes under HOME/.config.
    const CScopedEnvironment configHome("XDG_CONFIG_HOME", nullptr);
    const CScopedEnvironment home("HOME", (m_folder / "home").c_str());
    EXPECT_EQ(FolderAtStart(), L"");
    CRecordingFolder folder;
    folder.SetVideoPath(L"/srv/first");
    // No file existed, so the document is built anew, with its folders created.
    EXPECT_EQ(folder.WriteFolder(), CRecordingFolder::WriteResult::Rebuilt);
    EXPECT_TRUE(fs::is_regular_file(m_folder / "home" / ".config" / "vistrel" / "setting.xml"));
    // Nothing is written at the earlier place.
    EXPECT_FALSE(fs::exists(m_earlierFile));
    EXPECT_EQ(FolderAtStart(), L"/srv/first");
}

TEST_F(UserSettingFileTest, TheEarlierFileIsNotReadWhenTheNewOneExists) {
    Write(m_earlierFile, "/srv/earlier");
    fs::create_directories(m_userFile.parent_path());
    // Even a damaged settings file is the user's: the folder is not taken from elsewhere.
    std::ofstream(m_userFile) << "<Setting><VideoPath value=";
    // The damaged user file gives an empty folder; the earlier file is not consulted.
    EXPECT_EQ(FolderAtStart(), L"");
    Write(m_userFile, "/srv/user");
    EXPECT_EQ(FolderAtStart(), L"/srv/user");
}

TEST_F(UserSettingFileTest, AnEarlierFileOfAnotherUserIsNotRead) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    Write(m_earlierFile, "/tmp/planted");
    // Hands the earlier file to another user and group id, which Load must then refuse to read.
    ASSERT_EQ(chown(m_earlierFile.c_str(), 65534, 65534), 0);
    EXPECT_EQ(FolderAtStart(), L"");
}

TEST_F(RecordingFolderTest, AFileNestedTooDeeplyIsNeitherLoadedNorKeptButRebuilt) {
    // About a megabyte of nesting: the reader would run out of stack.
    std::string deep = "<Setting><VideoPath value=\"/deep\" />";
    for (int i = 0; i < 300000; ++i) {
        deep += "<a>";
    }
    WriteSettingFile(deep);
    CRecordingFolder folder(m_file);
    // Load fails on it and leaves the folder empty.
    EXPECT_FALSE(folder.Load());
    EXPECT_EQ(folder.VideoPath(), L"");
    folder.SetVideoPath(L"/shallow");
    // A document that could not be loaded is not kept, so the write rebuilds it.
    EXPECT_EQ(folder.WriteFolder(), CRecordingFolder::WriteResult::Rebuilt);
    CRecordingFolder reread(m_file);
    EXPECT_TRUE(reread.Load());
    EXPECT_EQ(reread.VideoPath(), L"/shallow");
}

TEST_F(RecordingFolderTest, AFifoOfThatNameBlocksNeitherLoadingNorSaving) {
    // A FIFO with owner read and write stands where the settings file should be.
    ASSERT_EQ(mkfifo(m_file.c_str(), 0600), 0);
    // Run on a thread of its own: should a step wait for a writer on the FIFO, one that comes
    // and goes at once ends the wait, and the step fails the test instead of hanging it.
    const auto promptly = [this](const std::function<void()>& step) {
        // The step runs asynchronously so the test thread can watch it for up to five seconds.
        auto done = std::async(std::launch::async, step);
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
            return true;
        }
        // If the step is stuck opening the FIFO for reading, this non-blocking writer completes
        // that open and, once closed, gives it end of file; with no reader waiting, the open fails
        // and nothing needs closing.
        const int writer = open(m_file.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            close(writer);
        }
        // Waits for the step to end, since it captures this test's locals by reference.
        done.wait();
        return false;
    };
    CRecordingFolder folder(m_file);
    bool loaded = true;
    EXPECT_TRUE(promptly([&] { loaded = folder.Load(); }));
    EXPECT_FALSE(loaded);
    folder.SetVideoPath(L"/after/fifo");
    auto written = CRecordingFolder::WriteResult::Failed;
    EXPECT_TRUE(promptly([&] { written = folder.WriteFolder(); }));
    // Nothing was loaded from the FIFO, so the write is a rebuild, and the saved file replaces the
    // FIFO.
    EXPECT_EQ(written, CRecordingFolder::WriteResult::Rebuilt);
    // The saved file took the FIFO's place.
    EXPECT_TRUE(fs::is_regular_file(m_file));
    CRecordingFolder reread(m_file);
    EXPECT_TRUE(reread.Load());
    EXPECT_EQ(reread.VideoPath(), L"/after/fifo");
}
