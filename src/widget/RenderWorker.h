#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace nerith {

// A thread of its own that runs the jobs given to it one after another; a job given while
// another waits replaces it, since only the latest request matters. Between jobs the thread
// sleeps without waking; it ends with the worker, once the running job has seen `stop` and
// returned at its next good place.
class RenderWorker {
public:
    RenderWorker();
    ~RenderWorker();
    RenderWorker(const RenderWorker &) = delete;
    RenderWorker &operator=(const RenderWorker &) = delete;

    using Job = std::function<void(const std::atomic<bool> &stop)>;
    void post(Job job);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    Job waiting_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_; // last: it starts once the rest is ready
};

} // namespace nerith
