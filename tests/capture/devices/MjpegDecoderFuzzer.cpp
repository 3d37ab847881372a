// libFuzzer entry for the MJPEG decoder: any bytes a camera sends as a frame of any size (the
// first four bytes of the input give the frame's width and height) are decoded into a picture of
// exactly that size or refused, without reading outside them or taking memory for a larger
// picture than the frame's.
#include "capture/devices/MjpegDecoder.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The decoder's complaints about damaged pictures are many and say nothing here.
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    const int width = 1 + (data[0] | data[1] << 8) % 8192;
    const int height = 1 + (data[2] | data[3] << 8) % 8192;
    static CMjpegDecoder decoder;
    cv::Mat picture;
    if (decoder.Decode(data + 4, size - 4, width, height, picture) &&
        (picture.cols != width || picture.rows != height || picture.type() != CV_8UC3)) {
        std::abort();
    }
    return 0;
}
