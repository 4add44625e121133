/*
 * Runs a background loop that posts a tick, pauses and repeats until a stop is requested. The loop
 * and the posted task share one flag: the loop sets it before posting and the task clears it after
 * the tick, so a round that finds it set only pauses.
 */
#include "view/Ticker.h"

#include <pthread.h>

#include <cstdio>
#include <exception>

namespace varnel {

namespace {

void reportUnexpected(const char* where, const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "%s: %s\n", where, ex.what());
    } catch (...) {
        std::fprintf(stderr, "%s: unknown exception\n", where);
    }
}

} // namespace

Ticker::Ticker(std::function<void()> tick, Post post, Wait wait)
    : tick_(std::move(tick))
    , post_(std::move(post))
    , wait_(wait ? std::move(wait) : pause(period))
{
}

Ticker::~Ticker()
{
    stop();
}

Ticker::Wait Ticker::pause(std::chrono::nanoseconds d)
{
    return [d](std::stop_token stop) {
        std::mutex m;
        std::condition_variable_any cv;
        std::unique_lock lock(m);
        // The predicate is never true, so a spurious wakeup does not cut the pause short.
        cv.wait_for(lock, stop, d, [] { return false; });
    };
}

void Ticker::start()
{
    // A thread whose loop has ended by itself is still joinable, so a restart needs stop() first.
    if (thread_.joinable())
        return;
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

void Ticker::stop()
{
    if (!thread_.joinable())
        return;
    // The request must come before the join, which would otherwise wait on a loop that keeps
    // running.
    thread_.request_stop();
    thread_.join();
}

void Ticker::run(std::stop_token stop)
{
    pthread_setname_np(pthread_self(), "Blinker");
    while (!stop.stop_requested()) {
        try {
            if (!pending_->exchange(true)) {
                // The task keeps what it needs: it may run after this ticker is gone.
                post_([pending = pending_, tick = tick_] {
                    // Caught inside the task so that the flag is cleared even when the tick
                    // throws; left set, it would block every later tick.
                    try {
                        if (tick)
                            tick();
                    } catch (...) {
                        reportUnexpected("caret tick", std::current_exception());
                    }
                    pending->store(false);
                });
            }
        } catch (...) {
            pending_->store(false); // nothing was posted
            reportUnexpected("caret ticker", std::current_exception());
        }
        try {
            wait_(stop);
        } catch (...) {
            reportUnexpected("caret ticker", std::current_exception());
            return; // a pause that fails would spin
        }
    }
}

} // namespace varnel
