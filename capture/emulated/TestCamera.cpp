/*
 * Draws the test camera's frames, paced by the steady clock from the moment of opening. Grab
 * sleeps until the next frame is due, then jumps to the newest frame that time has reached and
 * renders it from its number alone, so a picture depends only on that number. Atomic counters
 * shared by every test camera in the process add up the skipped frames and the CPU time spent
 * drawing. Gradients are cached by size behind weak pointers, so one lives only while a camera of
 * that size holds it.
 */
#include "capture/emulated/TestCamera.h"

#include <opencv2/imgproc.hpp>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::atomic<std::int64_t> g_drawingNanoseconds{0};
std::atomic<std::int64_t> g_skippedFrames{0};

// Thread CPU time, not wall time, so sleeping or being preempted does not count as drawing.
std::int64_t ThreadCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

constexpr int kScrollPixelsPerFrame = 4;
constexpr int kSquareSize = 48;

// Position of the bouncing square's edge along an axis of `span` pixels.
int Bounce(long frameNumber, int speed, int span) {
    if (span <= 0) {
        return 0;
    }
    // Travel runs over 0..2*span: forward in the first half, back in the second. With span 100,
    // speed 7 and frame 20, travel is 140 and the edge sits at 60.
    const long travel = (frameNumber * speed) % (2L * span);
    return static_cast<int>(travel < span ? travel : 2L * span - travel);
}

cv::Mat MakeGradient(int width, int height) {
    cv::Mat gradient(height, 2 * width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        auto* row = gradient.ptr<cv::Vec3b>(y);
        for (int x = 0; x < 2 * width; ++x) {
            // The ramp rises over the first width and falls over the second; with width 640, x 960
            // gives phase 382 and ramp 128.
            const int phase = x * 255 / width; // 0 .. 510 across the two halves
            const auto ramp = static_cast<uchar>(phase <= 255 ? phase : 510 - phase);
            row[x] = cv::Vec3b(ramp, static_cast<uchar>(y * 255 / height),
                               static_cast<uchar>(255 - ramp));
        }
    }
    return gradient;
}

std::mutex g_gradientsLock;
// Guarded by g_gradientsLock: the gradient of each frame size while a camera of it is open.
std::map<std::pair<int, int>, std::weak_ptr<const cv::Mat>> g_gradients;

// Every test camera of a size reads the same gradient, so sixteen cameras keep one copy.
std::shared_ptr<const cv::Mat> SharedGradient(int width, int height) {
    std::lock_guard lock(g_gradientsLock);
    // A new size inserts an empty weak pointer; an expired entry of a size no longer open is
    // refilled when lock() comes back empty.
    std::weak_ptr<const cv::Mat>& shared = g_gradients[{width, height}];
    std::shared_ptr<const cv::Mat> gradient = shared.lock();
    if (!gradient) {
        gradient = std::make_shared<const cv::Mat>(MakeGradient(width, height));
        shared = gradient;
    }
    return gradient;
}

} // namespace

CTestCamera::CTestCamera(const TestCameraOptions& options) : m_options(options) {}

bool CTestCamera::Open(int width, int height) {
    if (m_options.failsToOpen) {
        return false;
    }
    // Without onlyThisSize the request is ignored and the camera opens at its options' size, which
    // Width and Height then report.
    if (m_options.onlyThisSize && (width != m_options.width || height != m_options.height)) {
        return false;
    }
    m_width = m_options.width;
    m_height = m_options.height;
    m_gradient = SharedGradient(m_width, m_height);
    m_openedAt = std::chrono::steady_clock::now();
    // Numbering and the frame limit start again from zero at each open.
    m_lastFrameNumber = -1;
    m_delivered = 0;
    return true;
}

bool CTestCamera::Grab(cv::Mat& frame) {
    // m_width stays 0 until an Open has succeeded.
    if (m_width == 0 || (m_options.frameLimit >= 0 && m_delivered >= m_options.frameLimit)) {
        return false;
    }
    // Wait for the frame after the last one handed out, then hand out the newest: a slow
    // reader skips frames, as with a real camera.
    std::this_thread::sleep_until(m_openedAt + (m_lastFrameNumber + 1) * kFramePeriod);
    const auto elapsed = std::chrono::steady_clock::now() - m_openedAt;
    // Example: the last frame was 9 and Grab is called 530 ms after opening. Frame 10 was due at
    // 400 ms, so there is no sleep; 530 / 40 gives 13, so frame 13 is drawn and 3 frames count as
    // skipped.
    const long newest = std::max(m_lastFrameNumber + 1, static_cast<long>(elapsed / kFramePeriod));
    g_skippedFrames.fetch_add(newest - m_lastFrameNumber - 1, std::memory_order_relaxed);
    m_lastFrameNumber = newest;
    ++m_delivered;
    const std::int64_t drawingStarted = ThreadCpuNanoseconds();
    Render(m_lastFrameNumber, frame);
    g_drawingNanoseconds.fetch_add(ThreadCpuNanoseconds() - drawingStarted,
                                   std::memory_order_relaxed);
    return true;
}

std::int64_t CTestCamera::SkippedFrames() {
    return g_skippedFrames.load(std::memory_order_relaxed);
}

std::chrono::nanoseconds CTestCamera::DrawingTime() {
    return std::chrono::nanoseconds(g_drawingNanoseconds.load(std::memory_order_relaxed));
}

void CTestCamera::Render(long frameNumber, cv::Mat& frame) const {
    frame.create(m_height, m_width, CV_8UC3);
    // The offset stays below the width, so the width-wide window always fits inside the
    // double-width gradient.
    const int scroll = static_cast<int>((frameNumber * kScrollPixelsPerFrame) % m_width);
    (*m_gradient)(cv::Rect(scroll, 0, m_width, m_height)).copyTo(frame);

    // The grey band is 56 rows, or the whole picture when it is shorter.
    const int band = std::min(m_height, 56);
    frame(cv::Rect(0, 0, m_width, band)).setTo(cv::Scalar(128, 128, 128));

    // The square must fit below the band; if the band fills the picture, no square is drawn.
    const int square = std::min({kSquareSize, m_width, m_height - band});
    if (square > 0) {
        const int x = Bounce(frameNumber, 7, m_width - square);
        const int y = band + Bounce(frameNumber, 5, m_height - band - square);
        cv::rectangle(frame, cv::Rect(x, y, square, square), cv::Scalar(255, 255, 255), cv::FILLED);
    }

    const std::string number = std::to_string(frameNumber);
    const NumberLayout layout = LayoutOf(number);
    // A black copy 4 pixels thicker goes down first and the white one over it, which leaves an
    // outline. Both come from LayoutOf, so DrawFrameNumber lands on exactly the same glyphs.
    cv::putText(frame, number, layout.origin, cv::FONT_HERSHEY_SIMPLEX, layout.scale,
                cv::Scalar(0, 0, 0), layout.thickness + 4, cv::LINE_8);
    DrawFrameNumber(frame, frameNumber, cv::Scalar(255, 255, 255));
}

CTestCamera::NumberLayout CTestCamera::LayoutOf(const std::string& number) const {
    NumberLayout layout;
    // Size follows the height: 480 rows give scale 3.0 and thickness 4.
    layout.scale = m_height / 160.0;
    layout.thickness = std::max(1, m_height / 120);
    int baseline = 0;
    const cv::Size text = cv::getTextSize(number, cv::FONT_HERSHEY_SIMPLEX, layout.scale,
                                          layout.thickness, &baseline);
    const int band = std::min(m_height, 56);
    // Centres the text across the width, and places its middle at (height + band) / 2, halfway
    // down the area below the band.
    layout.origin = cv::Point((m_width - text.width) / 2, (m_height + text.height + band) / 2);
    return layout;
}

void CTestCamera::DrawFrameNumber(cv::Mat& image, long frameNumber,
                                  const cv::Scalar& colour) const {
    const std::string number = std::to_string(frameNumber);
    const NumberLayout layout = LayoutOf(number);
    cv::putText(image, number, layout.origin, cv::FONT_HERSHEY_SIMPLEX, layout.scale, colour,
                layout.thickness, cv::LINE_8);
}
