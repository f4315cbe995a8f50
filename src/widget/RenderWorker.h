#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace nerith {

// A thread of its own that runs the jobs given to it one after another; a job given while
// another waits replaces it, since only the latest request matters. Between jobs the thread
// sleeps without waking; it ends with the worker, after the job it is running.
class RenderWorker {
public:
    RenderWorker();
    ~RenderWorker();
    RenderWorker(const RenderWorker &) = delete;
    RenderWorker &operator=(const RenderWorker &) = delete;

    void post(std::function<void()> job);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> waiting_;
    bool stopping_ = false;
    std::thread thread_; // last: it starts once the rest is ready
};

} // namespace nerith
