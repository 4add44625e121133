#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace varnel {

// The caret ticker: the one thread besides the UI thread ("Blinker"). Every pause it hands one
// tick to the UI thread, and only when the tick before it has run, so ticks never pile up behind
// a busy UI thread. It touches nothing of the document, the views or the windows itself: the tick
// runs where it is posted.
//
// The pause and the posting are injected (a test steps the loop without sleeping); the real pause
// waits on the stop token, so stop() ends it at once and joins the thread. A stop is no
// interruption: nothing is logged.
class Ticker final {
public:
    // One pause; it returns early when a stop is requested.
    using Wait = std::function<void(std::stop_token)>;
    // Hands a task to the UI thread.
    using Post = std::function<void(std::function<void()>)>;

    static constexpr std::chrono::milliseconds period { 20 };

    // tick runs on the UI thread through post; an empty wait pauses for period.
    Ticker(std::function<void()> tick, Post post, Wait wait = {});
    // Stops and joins.
    ~Ticker();
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    // Starts the thread; nothing when it runs already.
    void start();
    // Requests the stop and waits for the thread to end; nothing when it does not run.
    void stop();
    bool running() const { return thread_.joinable(); }
    // Whether a posted tick has not run yet.
    bool tickPending() const { return pending_->load(); }

    // The real pause: waits for d or for the stop, whichever comes first.
    static Wait pause(std::chrono::nanoseconds d);

private:
    void run(std::stop_token stop);

    std::function<void()> tick_;
    Post post_;
    Wait wait_;
    // Shared with the posted task, which may outlive the ticker in the UI thread's queue.
    std::shared_ptr<std::atomic<bool>> pending_ = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread_;
};

} // namespace varnel
