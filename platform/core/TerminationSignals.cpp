/*
 * Turns SIGTERM, SIGINT and SIGHUP into calls on a watching thread. The constructor opens a
 * signalfd for the set and an eventfd that serves only to stop the watcher, blocks the set in the
 * calling thread, and starts Watch, which polls both descriptors and reads one signal at a time.
 * The destructor writes to the eventfd and joins the thread before it closes the descriptors.
 */
#include "platform/core/TerminationSignals.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

namespace {

sigset_t TerminationSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

CTerminationSignals::CTerminationSignals(std::function<void(int)> onSignal)
    : m_onSignal(std::move(onSignal)) {
    const sigset_t set = TerminationSet();
    m_signalFd = signalfd(-1, &set, SFD_CLOEXEC);
    m_stopFd = eventfd(0, EFD_CLOEXEC);
    // On any failure both descriptors are closed and no thread starts, so the signals keep their
    // default actions and the destructor has nothing to stop.
    if (m_signalFd < 0 || m_stopFd < 0 || pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) {
        if (m_signalFd >= 0) {
            close(m_signalFd);
        }
        if (m_stopFd >= 0) {
            close(m_stopFd);
        }
        m_signalFd = m_stopFd = -1;
        return;
    }
    // Started after the mask is set, so the new thread inherits the blocked set.
    m_thread = std::thread([this] { Watch(); });
}

CTerminationSignals::~CTerminationSignals() {
    if (m_thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_stopFd, &one, sizeof one);
        m_thread.join();
    }
    if (m_signalFd >= 0) {
        close(m_signalFd);
        close(m_stopFd);
    }
}

void CTerminationSignals::Watch() {
    pollfd watched[2] = {{m_signalFd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
    while (true) {
        if (poll(watched, 2, -1) < 0) {
            continue; // EINTR: no signal this thread watches for interrupts it otherwise
        }
        if (watched[1].revents) {
            return;
        }
        signalfd_siginfo info{};
        if (read(m_signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            m_onSignal(static_cast<int>(info.ssi_signo));
        }
    }
}
