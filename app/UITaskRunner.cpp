/*
 * Runs posted tasks one at a time on its own thread. Post queues a task with a sequence number,
 * Signal wakes the thread, which runs every queued task, and Stop ends the thread and drops the
 * tasks that were not run.
 */
#include "app/UITaskRunner.h"

#include "platform/core/SentMessageWait.h"

CUITaskRunner::~CUITaskRunner() {
    Stop();
}

void CUITaskRunner::Start() {
    if (m_thread.joinable()) {
        return;
    }
    m_threadEnded.store(false);
    m_thread = std::thread([this] { Run(); });
}

// Post does not wake the thread; a queued task waits until Signal is called.
int CUITaskRunner::Post(conew::IBaseTask* task) {
    task->AddRef();
    conew::TaskPtr reference(task);
    std::lock_guard lock(m_lock);
    task->SetSequence(m_nextSequence++);
    m_tasks.push_back(std::move(reference));
    return task->Sequence();
}

void CUITaskRunner::Signal() {
    {
        std::lock_guard lock(m_lock);
        m_signalled = true;
    }
    m_wake.notify_one();
}

void CUITaskRunner::Stop() {
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_lock);
            m_stop = true;
        }
        m_wake.notify_one();
        // Messages sent to this thread are handled during the wait, so a running task that sends
        // to it can finish before the join.
        WaitHandlingSentMessages([this] { return m_threadEnded.load(); },
                                 std::chrono::milliseconds::max());
        m_thread.join();
    }
    std::deque<conew::TaskPtr> dropped;
    {
        std::lock_guard lock(m_lock);
        dropped.swap(m_tasks);
        m_stop = false;
        m_signalled = false;
        // Reset so that a later Start numbers tasks from 1 again. Dropped tasks are neither run
        // nor completed.
        m_nextSequence = 1;
    }
    // Released outside the lock: a task's destructor is not ours to run under it.
    dropped.clear();
}

void CUITaskRunner::Run() {
    std::unique_lock lock(m_lock);
    while (!m_stop) {
        m_wake.wait(lock, [this] { return m_signalled || m_stop; });
        m_signalled = false;
        // One wake drains the queue. The lock is released around each task, so Post can add more
        // tasks meanwhile, and Stop is checked between tasks.
        while (!m_stop && !m_tasks.empty()) {
            conew::TaskPtr task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            const bool succeeded = task->run();
            task->Complete(succeeded ? conew::IBaseTask::kSucceeded : conew::IBaseTask::kFailed);
            task.reset();
            lock.lock();
        }
    }
    m_threadEnded.store(true);
}
