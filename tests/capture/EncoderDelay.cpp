/*
 * Measures how many frames the H.264 encoder holds back. It encodes 60 moving frames into a
 * temporary file, decodes whatever the file holds while the encoder is still open, and answers the
 * frames not yet written. It answers -1 when the encoder cannot start, cannot open the file or
 * refuses a frame.
 */
#include "EncoderDelay.h"

#include "H264Decoding.h"
#include "TestFrames.h"
#include "capture/pipeline/StreamEncoder.h"

#include <unistd.h>

#include <filesystem>

int StreamEncoderDelay(cv::Size size) {
    constexpr int kFrames = 60;
    // The process id in the name keeps test processes that run in parallel from sharing one file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("vistrel-encoder-delay-" + std::to_string(getpid()));
    CStreamEncoder encoder;
    if (!encoder.Init(AV_CODEC_ID_H264, size.width, size.height) ||
        !encoder.OpenFile(file.string())) {
        return -1;
    }
    for (int i = 0; i < kFrames; ++i) {
        if (encoder.EncodeFrame(MovingFrame(i, size)) != 0) {
            return -1;
        }
    }
    // The file holds every packet handed out so far; the frames still missing are the delay.
    const auto decoded = static_cast<int>(DecodeH264File(file.string()).pictures.size());
    // Close comes only after decoding, since closing would hand out the held-back frames and hide
    // the delay.
    encoder.Close();
    std::filesystem::remove(file);
    return kFrames - decoded;
}
