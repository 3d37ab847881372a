#include "capture/pipeline/PresetGovernor.h"

#include <algorithm>

namespace {

// Above this share of the workers' time, encoding has no room left for a burst.
constexpr double kBusiest = 0.90;
// A preset is chosen only when its expected load stays below this share.
constexpr double kRoomToSpare = 0.70;
// Windows in a row that must have had room before a slower step.
constexpr int kQuietWindowsForSlower = 3;
constexpr std::chrono::seconds kHoldAfterFaster{10};

} // namespace

int CPresetGovernor::SlowestThatKeepsUp(double arriving, double workers) const {
    const double slowFrame = m_slowFrameSeconds > 0 ? m_slowFrameSeconds : kAssumedSlowFrameSeconds;
    int preset = 0;
    while (preset < kPresetCount - 1 &&
           arriving * slowFrame * kRelativeCost[preset] / workers >= kRoomToSpare) {
        ++preset;
    }
    return preset;
}

int CPresetGovernor::Plan(double demand, int workers) {
    m_preset = SlowestThatKeepsUp(demand, std::max(1, workers));
    return m_preset;
}

void CPresetGovernor::Begin(const Sample& first) {
    m_windowStart = first;
    m_windowLength = kFirstWindow;
    m_quietWindows = 0;
    m_holdUntil = first.now;
}

int CPresetGovernor::Observe(const Sample& sample) {
    const auto elapsed = sample.now - m_windowStart.now;
    if (elapsed < m_windowLength) {
        return m_preset;
    }
    const Sample start = m_windowStart;
    // The encoders' first frames only fill their lookahead: their cost tells nothing yet.
    const bool measuring = m_windowLength == kWindow;
    m_windowStart = sample;
    m_windowLength = kWindow;

    const double seconds = std::chrono::duration<double>(elapsed).count();
    const double workers = std::max(1, sample.workers);
    const double busy = std::chrono::duration<double>(sample.busy - start.busy).count();
    const double load = busy / (seconds * workers);
    const auto encoded = static_cast<double>(sample.frames - start.frames);
    if (measuring && encoded > 0) {
        const double slowFrame = busy / encoded / kRelativeCost[m_preset];
        m_slowFrameSeconds =
            m_slowFrameSeconds > 0 ? 0.5 * m_slowFrameSeconds + 0.5 * slowFrame : slowFrame;
    }
    // What the cameras delivered: what was encoded and what the queue grew by, or what they
    // deliver at their rates when a full queue held them back.
    const double growth = static_cast<double>(sample.backlog) - static_cast<double>(start.backlog);
    const double arriving = std::max(sample.demand, std::max(0.0, encoded + growth) / seconds);
    const int fitting = SlowestThatKeepsUp(arriving, workers);

    const std::size_t cameras = static_cast<std::size_t>(std::max(1, sample.cameras));
    const bool fallingBehind =
        sample.backlog > start.backlog + cameras || sample.backlog > 3 * cameras;
    // Faster at once when the cameras' rate is expected to outrun this step, or when frames
    // pile up all the same (then at least one step).
    const bool behind = (fallingBehind || load > kBusiest) && m_preset < kPresetCount - 1;
    if (behind || fitting > m_preset) {
        m_preset = std::max(behind ? m_preset + 1 : m_preset, fitting);
        m_quietWindows = 0;
        m_holdUntil = sample.now + kHoldAfterFaster;
        return m_preset;
    }
    const bool slowerFits = fitting < m_preset && sample.backlog <= cameras;
    m_quietWindows = slowerFits ? m_quietWindows + 1 : 0;
    if (m_quietWindows >= kQuietWindowsForSlower && sample.now >= m_holdUntil) {
        m_preset = fitting;
        m_quietWindows = 0;
    }
    return m_preset;
}
