/*
 * Turns the arguments after the program name into RecorderOptions, checking each value as it is
 * read, so that the first bad argument ends parsing with a message in `error` and an empty result.
 * --help, -h and --no-delete are flags; the six other names each take the following argument as
 * their value. The camera list is checked with ParseCameraList but stored as the text given, and
 * segment length and reserve size go through ParseSegmentSeconds and ParseByteSize. Options that
 * are not given keep the struct's defaults, and an option given twice keeps its last value.
 */
#include "RecorderOptions.h"

#include "capture/sources/CameraSource.h"
#include "settings/ByteSize.h"
#include "settings/RecordingSettings.h"

#include <cmath>
#include <cstdlib>

// Printed to standard output for --help, and to standard error after a parse error.
const char* const kRecorderUsage =
    "usage: vistrel-record [--cameras LIST] [--folder DIR] [--seconds N] [--segment SECONDS]\n"
    "                      [--keep-free SIZE] [--no-delete] [--wall FILE.png]\n"
    "Records one session from every camera into DIR, H.264 stream files per camera.\n"
    "  --cameras LIST     camera sources separated by ';' (test, test:WxH, test:fail,\n"
    "                     test:frames=N, emulated, emulated:bus=N, emulated:unplug=N,\n"
    "                     emulated:replug=N, /dev/videoN); default: $VISTREL_CAMERAS,\n"
    "                     else the devices\n"
    "  --folder DIR       recording folder (created if missing); default: the one in\n"
    "                     ~/.config/vistrel/setting.xml, else ~/Videos/Vistrel\n"
    "  --seconds N        length of the session (default 10); 0 records until SIGTERM,\n"
    "                     SIGINT or SIGHUP, which finish every file\n"
    "  --segment SECONDS  a new file at every multiple of SECONDS of the local clock, 1 to\n"
    "                     86400; default: the settings file's, else 3600 (every full hour)\n"
    "  --keep-free SIZE   free space to keep on the folder's file system, in bytes or with\n"
    "                     K, M, G or T (binary: 12M, 2G); default: the settings file's, else\n"
    "                     the larger of 1G and 2 % of the file system\n"
    "  --no-delete        pause recording at that reserve instead of deleting the oldest\n"
    "                     recordings\n"
    "  --wall FILE.png    write the last video wall picture\n";

std::optional<RecorderOptions> ParseRecorderOptions(const std::vector<std::string>& arguments,
                                                    std::string& error) {
    RecorderOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Help does not stop parsing: the later arguments are still checked, so "--help --bogus"
        // is an error.
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--no-delete") {
            options.noDelete = true;
            continue;
        }
        // Any bare word lands here as well, e.g. "out.png" on its own gives "unknown option
        // out.png".
        if (name != "--cameras" && name != "--folder" && name != "--seconds" &&
            name != "--segment" && name != "--keep-free" && name != "--wall") {
            error = "unknown option " + name;
            return std::nullopt;
        }
        // A value option given last, e.g. a lone "--seconds", fails here instead of reading past
        // the end.
        if (i + 1 >= arguments.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        // Advancing i consumes the value, so the loop's increment moves to the next name; a value
        // that starts with "--" is taken as it is.
        const std::string& value = arguments[++i];
        if (name == "--cameras") {
            const CameraListParse parse = ParseCameraList(value);
            if (!parse.errors.empty()) {
                // Only the first of the list's errors is reported.
                error = "--cameras: " + parse.errors.front();
                return std::nullopt;
            }
            options.cameras = value;
        } else if (name == "--folder") {
            if (value.empty()) {
                error = "--folder needs a folder";
                return std::nullopt;
            }
            options.folder = value;
        } else if (name == "--seconds") {
            char* end = nullptr;
            // The whole text must be a number: "10s" leaves end on 's' and "" leaves it at the
            // start, and both fail. Fractions such as 2.5 pass, "inf" and "nan" fail on isfinite,
            // and the range is 0 to 86400 inclusive.
            const double seconds = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 ||
                seconds > 24 * 3600) {
                error = "--seconds needs a number of seconds (0: until stopped)";
                return std::nullopt;
            }
            options.seconds = seconds;
        } else if (name == "--segment") {
            options.segmentSeconds = ParseSegmentSeconds(value);
            // An empty result means the parser refused the value.
            if (!options.segmentSeconds) {
                error = "--segment needs a whole number of seconds from 1 to 86400";
                return std::nullopt;
            }
        } else if (name == "--keep-free") {
            options.keepFree = ParseByteSize(value);
            if (!options.keepFree) {
                error = "--keep-free needs a size such as 500M or 2G";
                return std::nullopt;
            }
        } else {
            // The only name left is --wall; an empty value is accepted and means no picture is
            // written.
            options.wallFile = value;
        }
    }
    return options;
}
