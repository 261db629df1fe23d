#pragma once
// Work on threads of its own: no exception leaves a thread. The first one a
// thread ends with is kept and thrown again once every thread has joined; a
// thread that cannot be started is an error of the run (out of memory, in
// words), not a crash.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kx {

class ThreadGroup {
public:
    ThreadGroup() = default;
    ThreadGroup(const ThreadGroup&) = delete;
    ThreadGroup& operator=(const ThreadGroup&) = delete;
    ~ThreadGroup() = default;  // the threads join

    // Starts `work` on a thread; false when no thread could be started (the
    // error is kept for join).
    bool start(std::function<void()> work);
    // Waits until every thread has ended, calling `tick` every `every`.
    void wait(std::chrono::milliseconds every, const std::function<void()>& tick);
    // A thread has ended with an exception, or one could not be started.
    bool failed();
    // Joins every thread; throws the first exception kept.
    void join();
    // Runs `work` here, keeping its exception as a thread's.
    void runHere(const std::function<void()>& work) noexcept;

private:
    void keep(std::exception_ptr error) noexcept;

    std::mutex mutex_;
    std::condition_variable ended_;
    std::size_t running_ = 0;
    std::exception_ptr first_;
    std::vector<std::jthread> threads_;
};

// work(k) for k in [0, count), side by side: 0 on this thread, the others on
// threads of their own; throws as ThreadGroup::join.
void sideBySide(std::size_t count, const std::function<void(std::size_t)>& work);

// work(part, first, last) for `parts` stretches of about equal length that
// cover [0, items), side by side as sideBySide.
void overStretches(std::size_t items, std::size_t parts, const std::function<void(std::size_t, std::size_t, std::size_t)>& work);

// The parts to cut `items` in for up to `threads` threads, no part smaller
// than `least` items unless there is one part only.
std::size_t partsFor(std::size_t items, unsigned threads, std::size_t least);

}  // namespace kx
