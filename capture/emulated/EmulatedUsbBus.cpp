/*
 * Does the bookkeeping for the shared bus. AlternateSetting turns a stream's byte rate into a
 * setting size, and Reserve and Release add and subtract that size atomically against the
 * 6000-byte limit. SharedUsbBus gives every caller of one number the same live bus.
 */
#include "capture/emulated/EmulatedUsbBus.h"

#include <map>
#include <mutex>

namespace {

constexpr int kMicroframesPerSecond = 8000;

} // namespace

int CEmulatedUsbBus::AlternateSetting(std::int64_t bytesPerSecond) {
    // This rounds up: 18,432,000 bytes a second is 2304 bytes a microframe, which only the 3072
    // setting carries.
    const std::int64_t perMicroframe =
        (bytesPerSecond + kMicroframesPerSecond - 1) / kMicroframesPerSecond;
    for (const int setting : {1024, 2048, 3072}) {
        if (perMicroframe <= setting) {
            return setting;
        }
    }
    return 0;
}

bool CEmulatedUsbBus::Reserve(int bytesPerMicroframe) {
    if (bytesPerMicroframe <= 0) {
        return false;
    }
    int reserved = m_reserved.load();
    // The loop retries if another thread changed the total in between, so concurrent reservations
    // never pass the limit together.
    do {
        if (reserved + bytesPerMicroframe > kPeriodicBytesPerMicroframe) {
            return false;
        }
    } while (!m_reserved.compare_exchange_weak(reserved, reserved + bytesPerMicroframe));
    return true;
}

void CEmulatedUsbBus::Release(int bytesPerMicroframe) {
    m_reserved.fetch_sub(bytesPerMicroframe);
}

std::shared_ptr<CEmulatedUsbBus> SharedUsbBus(int number) {
    // Never destroyed: capture threads may still open cameras while the process exits.
    static auto* const lock = new std::mutex;
    // The map holds weak references, so a bus goes once its last camera drops it, and a later call
    // makes a fresh one.
    static auto* const buses = new std::map<int, std::weak_ptr<CEmulatedUsbBus>>;
    std::lock_guard guard(*lock);
    std::weak_ptr<CEmulatedUsbBus>& slot = (*buses)[number];
    std::shared_ptr<CEmulatedUsbBus> bus = slot.lock();
    if (!bus) {
        bus = std::make_shared<CEmulatedUsbBus>();
        slot = bus;
    }
    return bus;
}
