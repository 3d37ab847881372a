/*
 * Real clocks measure from their construction with steady_clock. Virtual ones keep nanoseconds in
 * an atomic that only WaitUntil and Advance move.
 */
#include "capture/emulated/EmulatedClock.h"

#include <thread>

CEmulatedClock::CEmulatedClock(Kind kind)
    : m_kind(kind), m_origin(std::chrono::steady_clock::now()) {}

CEmulatedClock::Duration CEmulatedClock::Now() const {
    if (m_kind == Kind::Real) {
        return std::chrono::steady_clock::now() - m_origin;
    }
    return Duration(m_virtualNow.load());
}

void CEmulatedClock::WaitUntil(Duration time) {
    if (m_kind == Kind::Real) {
        std::this_thread::sleep_until(m_origin + time);
        return;
    }
    Duration::rep now = m_virtualNow.load();
    // A failed exchange reloads `now` and retries, so concurrent waiters never move the time
    // backwards.
    while (now < time.count() && !m_virtualNow.compare_exchange_weak(now, time.count())) {
    }
}

void CEmulatedClock::Advance(Duration step) {
    if (m_kind == Kind::Virtual) {
        m_virtualNow.fetch_add(step.count());
    }
}
