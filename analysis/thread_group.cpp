/*
 * Runs functions on threads and brings the first exception back to whoever calls join. One mutex
 * guards both the count of running threads, which wait sleeps on, and the kept exception. An
 * exception surfaces only through join; the destructor joins the threads but throws nothing.
 */
#include "analysis/thread_group.h"

#include <algorithm>
#include <utility>

#include "console/error_words.h"

namespace kx {

void ThreadGroup::keep(std::exception_ptr error) noexcept {
    std::lock_guard lock(mutex_);
    if (!first_) first_ = std::move(error);
}

void ThreadGroup::runHere(const std::function<void()>& work) noexcept {
    try {
        work();
    } catch (...) {
        keep(std::current_exception());
    }
}

bool ThreadGroup::start(std::function<void()> work) {
    try {
        {
            // Counted before the thread exists, so that wait cannot see zero while it is starting;
            // the catch below takes the count back.
            std::lock_guard lock(mutex_);
            ++running_;
        }
        threads_.emplace_back([this, work = std::move(work)] {
            runHere(work);
            std::lock_guard lock(mutex_);
            --running_;
            ended_.notify_all();
        });
        return true;
    } catch (...) {
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        keep(std::make_exception_ptr(
            RunError{OUT_OF_MEMORY, __LINE__, {}, "cannot start another thread: " + errorReason(OUT_OF_MEMORY)}));
        return false;
    }
}

void ThreadGroup::wait(std::chrono::milliseconds every, const std::function<void()>& tick) {
    std::unique_lock lock(mutex_);
    while (running_ > 0) {
        if (ended_.wait_for(lock, every, [this] { return running_ == 0; })) break;
        // Unlocked for the tick, which may call failed(); that takes the same mutex and would
        // deadlock.
        lock.unlock();
        tick();
        lock.lock();
    }
}

bool ThreadGroup::failed() {
    std::lock_guard lock(mutex_);
    return first_ != nullptr;
}

void ThreadGroup::join() {
    for (std::jthread& t : threads_) t.join();
    threads_.clear();
    std::exception_ptr error;
    {
        std::lock_guard lock(mutex_);
        // Emptied as it is taken, so a second join does not throw it again.
        error = std::exchange(first_, nullptr);
    }
    if (error) std::rethrow_exception(error);
}

void sideBySide(std::size_t count, const std::function<void(std::size_t)>& work) {
    ThreadGroup group;
    // Share 0 runs unless a thread could not be started: a share that has
    // failed already is no reason to leave it undone.
    bool started = true;
    // Capturing `work` by reference relies on the join below, which ends every thread before this
    // returns.
    for (std::size_t k = 1; k < count && started; ++k) started = group.start([&work, k] { work(k); });
    if (started) group.runHere([&work] { work(0); });
    group.join();
}

void overStretches(std::size_t items, std::size_t parts, const std::function<void(std::size_t, std::size_t, std::size_t)>& work) {
    // Neighbours compute their common bound alike, so no item is lost or doubled: 10 items in 3
    // parts give [0,3), [3,6), [6,10).
    sideBySide(parts, [&](std::size_t p) { work(p, items * p / parts, items * (p + 1) / parts); });
}

std::size_t partsFor(std::size_t items, unsigned threads, std::size_t least) {
    // 40000 items with `least` 16384 give 2 parts even for 8 threads; `least` must not be 0.
    return std::max<std::size_t>(1, std::min<std::size_t>(threads, items / least));
}

}  // namespace kx
