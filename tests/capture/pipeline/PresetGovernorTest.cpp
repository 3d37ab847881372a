#include "capture/pipeline/PresetGovernor.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// A session of cameras at 25 frames per second on two workers, where a frame costs
// `slowFrameMs` of worker time at "slow": every window the workers encode what their time
// allows, and the queue takes the rest, up to the room the capture threads have.
class CMachine {
public:
    explicit CMachine(int cameras) : m_cameras(cameras) {}

    // Runs `windows` seconds of the session in 100 ms steps, the governor looking at each.
    void Run(CPresetGovernor& governor, int seconds, double slowFrameMs) {
        for (int step = 0; step < seconds * 10; ++step) {
            m_now += 100ms;
            const double arriving = m_cameras * 25 * 0.1;
            const double cost = slowFrameMs / 1000 * CPresetGovernor::kRelativeCost[m_preset];
            const double capacity = 2 * 0.1 / cost;
            const double waiting = m_backlog + arriving;
            const double encoded = std::min(waiting, capacity);
            const double room = m_cameras * 9.0;
            m_backlog = std::min(room, waiting - encoded);
            m_encoded += encoded;
            m_busy += std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::duration<double>(encoded * cost));
            m_preset = governor.Observe(Now());
            highestBacklog = std::max(highestBacklog, m_backlog);
        }
    }
    CPresetGovernor::Sample Now() const {
        return {m_now,
                m_busy,
                static_cast<std::int64_t>(m_encoded),
                static_cast<std::size_t>(m_backlog),
                2,
                m_cameras,
                m_cameras * 25.0};
    }
    void SetCameras(int cameras) { m_cameras = cameras; }
    double highestBacklog = 0;

private:
    int m_cameras;
    int m_preset = 0;
    CPresetGovernor::TimePoint m_now{};
    std::chrono::nanoseconds m_busy{0};
    double m_encoded = 0;
    double m_backlog = 0;
};

} // namespace

TEST(PresetGovernor, OneCameraStaysAtSlow) {
    CPresetGovernor governor;
    CMachine machine(1);
    governor.Begin(machine.Now());
    machine.Run(governor, 30, 10);
    EXPECT_EQ(governor.Preset(), 0);
}

TEST(PresetGovernor, SixteenCamerasStepToTheSlowestPresetThatKeepsUpAndBackWhenTheLoadFalls) {
    CPresetGovernor governor;
    CMachine machine(16);
    governor.Begin(machine.Now());
    machine.Run(governor, 2, 10);
    // 400 frames a second at 10 ms on two workers: only the steps of a third of "slow"'s cost
    // or less keep up, and within two seconds the governor is there.
    const int preset = governor.Preset();
    EXPECT_GE(preset, 4);
    machine.Run(governor, 20, 10);
    EXPECT_EQ(governor.Preset(), preset) << "no more steps than needed, and it stays";
    EXPECT_LE(machine.highestBacklog, 16 * 9.0);

    // Eight cameras go: back to a slower step, after the load has gone for a while.
    machine.SetCameras(8);
    machine.Run(governor, 30, 10);
    EXPECT_LT(governor.Preset(), preset);
    EXPECT_GE(governor.Preset(), 1) << "eight cameras at 10 ms fill two workers at slow";

    machine.SetCameras(1);
    machine.Run(governor, 30, 10);
    EXPECT_EQ(governor.Preset(), 0);
}

TEST(PresetGovernor, ALighterMachineNeedsFewerSteps) {
    CPresetGovernor heavy;
    CPresetGovernor light;
    CMachine onHeavy(16);
    CMachine onLight(16);
    heavy.Begin(onHeavy.Now());
    light.Begin(onLight.Now());
    onHeavy.Run(heavy, 20, 10);
    onLight.Run(light, 20, 3);
    EXPECT_LT(light.Preset(), heavy.Preset());
}
