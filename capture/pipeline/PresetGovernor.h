// Chooses the speed step (libx264 preset) of every encoder of a session from what encoding
// costs on this machine: "slow" while the machine affords it, the slowest faster step that
// keeps up when the encoders fall behind the cameras, and back one step at a time when the
// load falls. It reads how long the dispatch thread's workers were busy, how many frames they
// encoded and how many wait for them; the clock is the caller's, so tests drive it with time of
// their own.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>

class CPresetGovernor {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Counts since the process began, as the dispatch thread keeps them.
    struct Sample {
        TimePoint now;
        // Time the workers have spent encoding, added up over the workers.
        std::chrono::nanoseconds busy{0};
        // Frames the workers have encoded.
        std::int64_t frames = 0;
        // Frames queued for the workers.
        std::size_t backlog = 0;
        int workers = 1;
        int cameras = 1;
    };

    // Roughly what a frame costs at each preset against "slow", measured on 640 x 480 camera
    // pictures at 400 kbit/s with one thread.
    static constexpr double kRelativeCost[] = {1.0, 0.70, 0.62, 0.51, 0.32, 0.16, 0.09};
    static constexpr int kPresetCount = static_cast<int>(std::size(kRelativeCost));
    // The first look comes early, before a session the machine cannot afford has queued many
    // frames; then once a second.
    static constexpr std::chrono::milliseconds kFirstWindow{300};
    static constexpr std::chrono::milliseconds kWindow{1000};

    // Starts a session, at the preset the last one ended at.
    void Begin(const Sample& first);
    // Takes one observation; answers the preset the encoders should work at from now on.
    int Observe(const Sample& sample);
    int Preset() const { return m_preset; }

private:
    int m_preset = 0;
    Sample m_windowStart;
    std::chrono::milliseconds m_windowLength = kFirstWindow;
    // Worker time a frame costs at "slow", from what the last windows measured; 0 until known.
    double m_slowFrameSeconds = 0;
    // Windows in a row in which the next slower step would have fitted.
    int m_quietWindows = 0;
    // No slower step before this: the load a faster step answered must have gone for a while.
    TimePoint m_holdUntil{};
};
