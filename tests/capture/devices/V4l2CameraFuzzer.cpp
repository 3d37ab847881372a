// libFuzzer entry for the V4L2 camera against a driver whose every answer the input picks: the
// camera opens or refuses, grabs or gives up, and never reads or writes outside the buffers the
// device mapped, never loops without end, and leaves no descriptor open or buffer mapped. A
// frame it hands out has the size it opened at.
#include "FuzzedV4l2Api.h"

#include "capture/devices/V4l2Camera.h"
#include "log/Log.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every failure is logged: the lines go nowhere.
    SetLogFolderOverride("/dev/null/vistrel-log");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto width = input.ConsumeIntegralInRange<int>(1, 1280);
    const auto height = input.ConsumeIntegralInRange<int>(1, 720);
    auto api = std::make_shared<CFuzzedV4l2Api>(input);
    {
        CV4l2Camera camera("/dev/video0", api);
        if (camera.Open(width, height)) {
            cv::Mat frame;
            for (int grab = 0; grab < 3; ++grab) {
                if (camera.Grab(frame) &&
                    (frame.cols != camera.Width() || frame.rows != camera.Height() ||
                     frame.type() != CV_8UC3)) {
                    std::abort();
                }
            }
        }
    }
    if (api->LeftOpen()) {
        std::abort();
    }
    return 0;
}
