/*
 * Runs jobs on its own thread: post leaves the newest job in the slot under the mutex and wakes
 * run, which takes it out and runs it.
 */
#include "widget/RenderWorker.h"

namespace nerith {

RenderWorker::RenderWorker()
    : thread_([this] { run(); }) {}

RenderWorker::~RenderWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_ = nullptr;
    }
    wake_.notify_one();
    thread_.join();
}

void RenderWorker::post(Job job) {
    {
        const std::lock_guard lock(mutex_);
        waiting_ = std::move(job);
    }
    wake_.notify_one();
}

void RenderWorker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || waiting_; });
            if (stopping_)
                return;
            job = std::move(waiting_);
            waiting_ = nullptr;
        }
        // Run without the lock, so post can replace the waiting job meanwhile; stopping_, set by
        // the destructor, lets the job end early.
        job(stopping_);
    }
}

} // namespace nerith
