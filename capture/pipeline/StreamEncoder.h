// One camera's H.264 stream file: frames converted to YUV 4:2:0, encoded with libx264, and the
// packets written back to back, followed by the end code 00 00 01 B7. The capture thread
// initialises the encoder and opens the file; the dispatch thread encodes, flushes and closes.
// An encoding error ends only this encoder's recording: its file is finished at once and the
// capture thread sees HasFailed and ends the session. Every packet goes to the file as the
// encoder hands it out, and the file syncer puts the file on the disk every few seconds, so a
// crash loses only the frames still inside the encoder, and a power cut a few seconds more.
#pragma once

#include "capture/devices/AvHandles.h"
#include "capture/devices/CameraDevice.h"

#include <opencv2/core.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "capture/pipeline/FileDescriptor.h"
#include "capture/pipeline/FileSyncer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

class CStreamEncoder {
public:
    CStreamEncoder() = default;
    ~CStreamEncoder();
    CStreamEncoder(const CStreamEncoder&) = delete;
    CStreamEncoder& operator=(const CStreamEncoder&) = delete;

    // The speed steps of libx264, slowest (best picture for the bit rate) first.
    static constexpr const char* kPresets[] = {"slow",     "medium",    "fast",     "faster",
                                               "veryfast", "superfast", "ultrafast"};
    static constexpr int kPresetCount = static_cast<int>(std::size(kPresets));
    static constexpr int kGopSize = 10;

    // Prepares an encoder for frames of width x height that the camera delivers at `rate`,
    // which the stream states so that it plays at the camera's speed (400 kbit/s, GOP 10, one
    // B-frame, YUV 4:2:0, at the preset last asked for with SetPreset, "slow" at first).
    // `sessionEncoders` is the number of encoders that record at once, which sizes libx264's
    // threads (see FrameThreads). True at once, changing nothing, when already initialised.
    bool Init(AVCodecID codecId, int width, int height, int sessionEncoders = 1,
              CameraFrameRate rate = {25, 1});
    // Asks for another speed step (an index into kPresets), from any thread. The encoder changes
    // at the next group of pictures: what it holds is drained into the file, and a fresh
    // encoder at the new preset goes on in the same file with a keyframe and its parameter
    // sets, so the stream decodes on across the change and no frame is lost.
    void SetPreset(int preset);
    // The frame rate the stream states (set by Init).
    double FramesPerSecond() const { return static_cast<double>(m_rate.frames) / m_rate.seconds; }
    // The preset the encoder works at now.
    int Preset() const { return m_preset.load(); }
    // Creates the stream file, which must not exist yet (not even as a link); false, with a
    // log line and the file failure report, when it cannot be created or `path` is empty (no
    // name could be made for it).
    bool OpenFile(const std::string& path);
    // Called once per stream file, on the thread that meets the failure, when the file cannot
    // be created, or a write, a sync or the close fails (disk full, folder removed, no
    // permission, a failing disk); the failure is logged besides. Encoding goes on without the
    // file, which keeps what was written before. Set while the encoder is not in use.
    void SetFileFailureReport(std::function<void()> report) {
        m_fileFailureReport = std::move(report);
    }
    // Encodes one 8-bit BGR image of the initialised size and writes the packets that come
    // out. An image of another size is refused with a log line. Answers 0, or the negative
    // libavcodec error code of the step that failed; after a failure the encoder has drained
    // what it could into the file, finished and closed it, released itself and HasFailed is
    // set. Nothing is logged about the failure: the caller knows which camera it belongs to.
    [[nodiscard]] int EncodeFrame(const cv::Mat& image);
    // Drains the delayed packets into the file. Answers and fails as EncodeFrame does.
    [[nodiscard]] int Flush();
    // Writes the end code, closes the file and releases the encoder. Safe in any state, so an
    // early end after Init or OpenFile releases whatever was set up.
    void Close();

    // From any thread: a capture thread learns so that the dispatch thread has finished the file.
    bool IsInitialised() const { return m_initialised.load(); }
    // The stream file opened last could not be written (or synced) to the end. Read by the
    // capture thread, which opens the files. Cleared by the next OpenFile.
    bool HasFileFailed() const;
    // The last session ended at an encoding error; cleared by the next Init. Read by the
    // capture thread while the dispatch thread encodes.
    bool HasFailed() const { return m_failed.load(); }
    // Test seam: the next send to libavcodec (frame or drain) fails with `error` instead of
    // reaching the codec, as an encoder that broke mid-session would.
    void InjectSendFailure(int error) { m_injectedSendError.store(error); }
    // The time stamp the next frame gets; 0 after each Init.
    std::int64_t FrameIndex() const { return m_frameIndex; }
    // Frames the encoder has taken since Init; safe from any thread.
    std::int64_t FramesEncoded() const { return m_framesEncoded.load(); }

    static constexpr std::uint8_t kEndCode[4] = {0x00, 0x00, 0x01, 0xB7};

    // libx264's frame threads for each of `encoders` encoders on `cores` cores. The dispatch
    // thread encodes on one worker per core, each encoder on one worker at a time, so with at
    // least as many encoders as cores every core is busy with one thread per encoder; fewer
    // encoders share the cores out among their own threads. libx264's own default (one and a
    // half per core, for each encoder) would start 48 threads for sixteen cameras on two cores,
    // each holding frames of its own.
    static int FrameThreads(int encoders, int cores);

private:
    // Opens libavcodec's encoder at `preset` for the size, rate and threads Init was given.
    bool OpenCodec(int preset);
    // Drains the encoder at the preset it works at and opens one at the preset asked for.
    int ChangePreset(int preset);
    int Send(const AVFrame* frame);
    int ReceivePackets(bool draining);
    int Drain();
    int Fail(int error);
    void Write(const void* data, std::size_t size);
    void FileFailed(const char* what, int error);
    // Logs the failure of the file and reports it, once per file; from any thread.
    static void ReportFileFailure(const std::shared_ptr<std::atomic<bool>>& failed,
                                  const std::function<void()>& report, const char* what,
                                  const std::string& path, int error);
    void CloseFile();

    const AVCodec* m_codec = nullptr;
    AvCodecContextPtr m_context;
    int m_width = 0;
    int m_height = 0;
    CameraFrameRate m_rate;
    int m_threads = 1;
    std::atomic<int> m_preset{0};
    std::atomic<int> m_wantedPreset{0};
    std::int64_t m_frameIndex = 0;
    CFileDescriptor m_file;
    std::string m_fileName;
    // A failed write is logged and reported once per file; later writes to that file are
    // skipped.
    bool m_writeFailed = false;
    // Whether the file open now has failed, shared with the syncer's report for that file
    // (which may come after the file was closed, and must not mark the next one).
    std::shared_ptr<std::atomic<bool>> m_fileFailed = std::make_shared<std::atomic<bool>>(false);
    // The bytes of whole packets in the file.
    std::int64_t m_fileSize = 0;
    std::shared_ptr<CFileSyncer> m_syncer;
    int m_syncId = -1;
    std::function<void()> m_fileFailureReport;
    AvFramePtr m_frame;
    AvPacketPtr m_packet;
    std::atomic<bool> m_initialised{false};
    std::atomic<bool> m_failed{false};
    std::atomic<std::int64_t> m_framesEncoded{0};
    std::atomic<int> m_injectedSendError{0};
};
