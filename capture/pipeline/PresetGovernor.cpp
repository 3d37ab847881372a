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
    m_windowStart = sample;
    m_windowLength = kWindow;

    const double seconds = std::chrono::duration<double>(elapsed).count();
    const double workers = std::max(1, sample.workers);
    const double busy = std::chrono::duration<double>(sample.busy - start.busy).count();
    const double load = busy / (seconds * workers);
    const auto encoded = static_cast<double>(sample.frames - start.frames);
    if (encoded > 0) {
        const double slowFrame = busy / encoded / kRelativeCost[m_preset];
        m_slowFrameSeconds =
            m_slowFrameSeconds > 0 ? 0.5 * m_slowFrameSeconds + 0.5 * slowFrame : slowFrame;
    }
    // What the cameras delivered: what was encoded, and what the queue grew by.
    const double growth = static_cast<double>(sample.backlog) - static_cast<double>(start.backlog);
    const double arriving = std::max(0.0, encoded + growth) / seconds;
    const auto loadAt = [&](int preset) {
        return arriving * m_slowFrameSeconds * kRelativeCost[preset] / workers;
    };

    const std::size_t cameras = static_cast<std::size_t>(std::max(1, sample.cameras));
    const bool fallingBehind =
        sample.backlog > start.backlog + cameras || sample.backlog > 3 * cameras;
    if ((fallingBehind || load > kBusiest) && m_preset < kPresetCount - 1) {
        // The slowest step that is expected to keep up, and at least one step.
        int target = m_preset + 1;
        while (target < kPresetCount - 1 && loadAt(target) >= kRoomToSpare) {
            ++target;
        }
        m_preset = target;
        m_quietWindows = 0;
        m_holdUntil = sample.now + kHoldAfterFaster;
        return m_preset;
    }
    const bool slowerFits =
        m_preset > 0 && sample.backlog <= cameras && loadAt(m_preset - 1) < kRoomToSpare;
    m_quietWindows = slowerFits ? m_quietWindows + 1 : 0;
    if (m_quietWindows >= kQuietWindowsForSlower && sample.now >= m_holdUntil) {
        --m_preset;
        m_quietWindows = 0;
    }
    return m_preset;
}
