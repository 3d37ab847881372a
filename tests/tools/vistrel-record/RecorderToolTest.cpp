// vistrel-record as scripts use it: a real process recording from test cameras.
#include "SessionFixture.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// status stays -1 when popen fails or the process did not end by a normal exit.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs the tool for at most a minute: `timeout` ends one that hangs, with status 124. `prefix`
// is shell text put before the command (a change of folder, environment variables).
ToolRun Record(const std::string& arguments, const std::string& prefix = "") {
    ToolRun run;
    // timeout sends its signal after 60 s and SIGKILL 5 s later. The shell receives the arguments
    // unquoted, so callers wrap paths in single quotes. Standard error is discarded, so output
    // holds only what the tool prints on standard output.
    const std::string command = prefix + "timeout -k 5 60 " + std::string(VISTREL_RECORD_PROGRAM) +
                                " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        run.output += buffer;
    }
    const int status = pclose(pipe);
    // pclose gives a wait status; only a normal exit is decoded into an exit code.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (run.status == 124) {
        run.output += "(ended by timeout after 60 s)\n";
    }
    return run;
}

struct CameraLine {
    std::string file;
    std::size_t frames = 0;
    std::uintmax_t bytes = 0;
};

// "camera N: FILE frames=F bytes=B" lines by camera index.
std::map<int, CameraLine> CameraLines(const std::string& output) {
    std::map<int, CameraLine> lines;
    const std::regex line(R"(camera (\d+): (\S+) frames=(\d+) bytes=(\d+))");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
        // A second line for the same camera index replaces the first; frames goes through stoul
        // and bytes through stoull.
        lines[std::stoi((*it)[1])] = {(*it)[2], std::stoul((*it)[3]), std::stoull((*it)[4])};
    }
    return lines;
}

class RecorderToolTest : public SessionTest {};

} // namespace

TEST_F(RecorderToolTest, RecordsEveryCameraThatOpensIntoAFinishedFile) {
    const std::string wall = Folder() + "/wall.png";
    // test:fail at index 2 opens no file, and test:frames=40 at index 3 ends after forty frames.
    const ToolRun run = Record("--cameras 'test;test:320x240;test:fail;test:frames=40' --seconds 2 "
                               "--folder '" +
                               Folder() + "' --wall '" + wall + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("queue"), std::string::npos) << run.output; // a progress line
    EXPECT_NE(run.output.find("camera 2: no file"), std::string::npos) << run.output;

    const auto lines = CameraLines(run.output);
    ASSERT_EQ(lines.size(), 3u) << run.output;
    for (const auto& [camera, line] : lines) {
        // Indexes are positions in the --cameras list, so the failed camera leaves a gap at 2
        // instead of renumbering the others.
        EXPECT_TRUE(camera == 0 || camera == 1 || camera == 3);
        EXPECT_TRUE(
            std::regex_match(fs::path(line.file).filename().string(),
                             std::regex("通道" + std::to_string(camera) + "_\\d{8}-\\d{6}\\.avi")))
            << line.file;
        // The reported byte count must equal the size on disk, so the file was complete when its
        // line was printed.
        EXPECT_EQ(fs::file_size(line.file), line.bytes);
        const auto pictures = FinishedStream(line.file);
        ASSERT_EQ(pictures.size(), line.frames) << camera;
        ASSERT_FALSE(pictures.empty());
        EXPECT_EQ(pictures[0].y.size(), camera == 1 ? cv::Size(320, 240) : cv::Size(640, 480));
        EXPECT_LT(MinU(pictures.back(), {18, 26, 150, 16}), 64.0) << camera;
    }
    // At most forty frames, the first one the probe (fewer when encoding is slow).
    EXPECT_LE(lines.at(3).frames, 39u);
    std::error_code error;
    EXPECT_GT(fs::file_size(wall, error), 0u);
    // Exactly three .avi files are expected: the camera that failed must leave none behind.
    int streamFiles = 0;
    for (const auto& entry : fs::directory_iterator(Folder())) {
        streamFiles += entry.path().extension() == ".avi";
    }
    EXPECT_EQ(streamFiles, 3);
}

TEST_F(RecorderToolTest, ReportsFailuresInItsExitStatus) {
    const struct {
        const char* arguments;
        int status;
    } cases[] = {
        {"--cameras 'test;camera'", 2},
        {"--seconds -1", 2},
        {"--frobnicate", 2},
        {"--cameras 'test:fail'", 1}, // nothing recorded
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Record(std::string(c.arguments) + " --folder '" + Folder() + "'").status,
                  c.status)
            << c.arguments;
    }
    EXPECT_EQ(Record("--help").status, 0);
}

TEST_F(RecorderToolTest, WithoutAFolderRecordsIntoTheFolderTheUsersSettingFileNames) {
    const fs::path config = fs::path(Folder()) / "config";
    const fs::path chosen = fs::path(Folder()) / "chosen";
    // Started in another folder, which holds a settings file of its own that is not used.
    const fs::path elsewhere = fs::path(Folder()) / "elsewhere";
    for (const auto& folder : {config / "vistrel", chosen, elsewhere}) {
        fs::create_directories(folder);
    }
    // Two settings files, each naming a VideoPath. The one under XDG_CONFIG_HOME/vistrel names
    // chosen. The one in the starting folder names elsewhere/no, which must never be created.
    for (const auto& [file, folder] : {std::pair{config / "vistrel" / "setting.xml", chosen},
                                       std::pair{elsewhere / "setting.xml", elsewhere / "no"}}) {
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                            << "<Setting><VideoPath value=\"" << folder.string()
                            << "\" /></Setting>\n";
    }

    const ToolRun run =
        Record("--cameras test --seconds 1",
               "cd '" + elsewhere.string() + "' && XDG_CONFIG_HOME='" + config.string() + "' ");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto lines = CameraLines(run.output);
    ASSERT_EQ(lines.size(), 1u) << run.output;
    // The stream file lands directly in the folder named by the config file's VideoPath.
    EXPECT_EQ(fs::path(lines.at(0).file).parent_path(), chosen);
    EXPECT_GT(lines.at(0).bytes, 0u);
    EXPECT_FALSE(fs::exists(elsewhere / "no"));
}
