// SIGTERM, SIGINT and SIGHUP (logout, shutdown, kill, Ctrl+C, a terminal that closes) turned
// into a call on a thread of the program's own, so that a program ends them the way its own
// exit does: the recording stops and every file is finished. The signals are blocked in the
// constructing thread and in every thread it starts afterwards, and read from a signalfd, so
// nothing runs in a signal handler.
#pragma once

#include <functional>
#include <thread>

class CTerminationSignals {
public:
    // Construct in main() before any other thread starts. `onSignal` runs on the watching
    // thread, once for each signal that arrives.
    explicit CTerminationSignals(std::function<void(int signal)> onSignal);
    // Stops watching; the signals stay blocked, so a late one is not acted on.
    ~CTerminationSignals();
    CTerminationSignals(const CTerminationSignals&) = delete;
    CTerminationSignals& operator=(const CTerminationSignals&) = delete;

private:
    void Watch();

    std::function<void(int)> m_onSignal;
    int m_signalFd = -1;
    int m_stopFd = -1;
    std::thread m_thread;
};
