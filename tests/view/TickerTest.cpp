/*
 * Tests the background ticker, the main window's use of it, and the rules that enable commands by
 * selection. The ticker takes its pause and its way of posting as functions, so a Stepper can
 * replace both: the loop thread then advances only when a test allows it, and a posted tick runs
 * only when the test runs it. Where delivery itself matters, ticks go through Qt's event queue and
 * sendPostedEvents runs them on the test's thread. The functions from a Stepper refer back to it,
 * so it is declared before the ticker or window that uses it and outlives the loop thread.
 */
#include "view/ViewFixtures.h"

#include "ui/ExecUA.h"
#include "view/Ticker.h"

#include "expr/Value.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace varnel::testing {
namespace {

// Drives a ticker's loop by hand: each pause waits until the test allows one more pass (or the
// stop), and every post is kept for the test to run as the UI thread would.
class Stepper {
public:
    // Counts the pause on entry, before blocking, so that step and awaitPauses can tell that the
    // pass before it is complete. The wait also ends on a stop request, when allowed_ may still be
    // 0; the check before the decrement keeps it from going negative.
    Ticker::Wait wait()
    {
        return [this](std::stop_token stop) {
            std::unique_lock lock(m_);
            ++pauses_;
            cv_.notify_all();
            cv_.wait(lock, stop, [this] { return allowed_ > 0; });
            if (allowed_ > 0)
                --allowed_;
        };
    }
    // Runs on the ticker's thread, which is why the thread name is read here. The task is only
    // stored, so the tick stays pending until runPost.
    Ticker::Post post()
    {
        return [this](std::function<void()> task) {
            // Linux limits a thread name to 16 bytes with its terminator.
            char name[16] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            std::lock_guard lock(m_);
            posted_.push_back(std::move(task));
            threadName_ = name;
            cv_.notify_all();
        };
    }
    // Lets n more passes run and waits until the loop is paused again after them.
    void step(int n = 1)
    {
        std::unique_lock lock(m_);
        // Counts from the present pause, so the loop must already be paused: call awaitPauses(1)
        // after start. With pauses_ at 1 and n = 3 the target is 4, reached when the third pass
        // has ended in its own pause. The ticker must still be running, as a stopped loop adds no
        // pauses.
        const int target = pauses_ + n;
        allowed_ += n;
        cv_.notify_all();
        cv_.wait(lock, [&] { return pauses_ >= target; });
    }
    void awaitPauses(int n)
    {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return pauses_ >= n; });
    }
    size_t posts()
    {
        std::lock_guard lock(m_);
        return posted_.size();
    }
    void runPost(size_t i)
    {
        std::function<void()> task;
        {
            std::lock_guard lock(m_);
            // Copied under the lock because the loop may grow the vector meanwhile, then run
            // without it, so that a task can use the Stepper without deadlock. An index not yet
            // posted throws.
            task = posted_.at(i);
        }
        task();
    }
    std::string threadName()
    {
        std::lock_guard lock(m_);
        return threadName_;
    }

private:
    std::mutex m_;
    std::condition_variable_any cv_;
    int pauses_ = 0;
    int allowed_ = 0;
    std::vector<std::function<void()>> posted_;
    std::string threadName_;
};

TEST(TickerTest, PostsOneTickAtATimeAndTheNextOnlyAfterItRan)
{
    Stepper stepper;
    int ticks = 0;
    Ticker ticker([&] { ++ticks; }, stepper.post(), stepper.wait());
    ticker.start();
    stepper.awaitPauses(1);
    // The first post comes before the first pause, so one tick is queued without any step.
    EXPECT_EQ(stepper.posts(), 1u);
    stepper.step(3); // three passes while the tick waits in the queue
    EXPECT_EQ(stepper.posts(), 1u);
    EXPECT_TRUE(ticker.tickPending());
    stepper.runPost(0);
    EXPECT_EQ(ticks, 1);
    // The pending flag falls only once the tick has run; from then on the next pass may post
    // again.
    EXPECT_FALSE(ticker.tickPending());
    stepper.step();
    EXPECT_EQ(stepper.posts(), 2u);
    EXPECT_EQ(stepper.threadName(), "Blinker");
    ticker.stop();
    EXPECT_FALSE(ticker.running());
    ticker.stop(); // twice is harmless
}

TEST(TickerTest, AThrowingTickStillLetsTheNextOneBePosted)
{
    Stepper stepper;
    // The pending flag must be cleared even when the tick throws; otherwise it would stay set and
    // no pass would post again.
    Ticker ticker([] { throw std::runtime_error("caret"); }, stepper.post(), stepper.wait());
    ticker.start();
    stepper.awaitPauses(1);
    stepper.runPost(0); // reported, not thrown
    stepper.step();
    EXPECT_EQ(stepper.posts(), 2u);
}

TEST(TickerTest, StoppingEndsTheRealPauseAtOnce)
{
    std::mutex m;
    std::condition_variable cv;
    int posts = 0;
    // A pause of an hour: the join below returns only because the stop wakes it.
    Ticker ticker([] {},
        [&](std::function<void()>) {
            std::lock_guard lock(m);
            ++posts;
            cv.notify_all();
        },
        Ticker::pause(std::chrono::hours(1)));
    ticker.start();
    {
        std::unique_lock lock(m);
        // The predicate covers a post that arrived before this wait began, whose notification
        // would otherwise be missed.
        cv.wait(lock, [&] { return posts > 0; });
    }
    ticker.stop();
    EXPECT_FALSE(ticker.running());
    // Read without the lock, since stop has joined the only thread that writes it.
    EXPECT_EQ(posts, 1);
}

// Gives the tests the application object that posted events need, using an existing one if there
// is one. QCoreApplication keeps references to argc and argv, so these are static and live as long
// as it does.
QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "test_view";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

TEST(TickerTest, ATickPostedToADeletedContextNeverRuns)
{
    application();
    for (const bool deleteFirst : { false, true }) {
        SCOPED_TRACE(deleteFirst);
        auto context = std::make_unique<QObject>();
        QObject* target = context.get();
        Stepper stepper;
        int ticks = 0;
        Ticker ticker([&] { ++ticks; },
            [target, &stepper](std::function<void()> task) {
                // The event belongs to target, and Qt drops the events still queued for a QObject
                // when it is destroyed. That is what keeps the tick from running.
                QMetaObject::invokeMethod(target, std::move(task), Qt::QueuedConnection);
                stepper.post()([] {});
            },
            stepper.wait());
        ticker.start();
        stepper.awaitPauses(1);
        // The stop comes before the context is deleted, because the loop thread must not post to a
        // destroyed object.
        ticker.stop();
        if (deleteFirst)
            context.reset();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(ticks, deleteFirst ? 0 : 1);
    }
}

// --- the main window's beat ---

class TickedWindow final : public TestWindow {
public:
    explicit TickedWindow(Stepper& stepper)
        : stepper_(stepper)
    {
    }

protected:
    // Keeps the window's real tick and its delivery through the tick context, but lets the Stepper
    // decide when the loop goes on. The empty task only records the post; the real one goes to Qt.
    std::unique_ptr<Ticker> newTicker() override
    {
        QObject* context = tickContext();
        return std::make_unique<Ticker>([this] { tickFromTicker(); },
            [context, this](std::function<void()> task) {
                QMetaObject::invokeMethod(context, std::move(task), Qt::QueuedConnection);
                stepper_.post()([] {});
            },
            stepper_.wait());
    }

private:
    Stepper& stepper_;
};

TEST(WindowTickTest, TicksTheActiveStateOnlyWhileShowingWithABookOpen)
{
    application();
    ViewRig rig;
    BookAdapter& active = rig.show(5);
    struct Case {
        bool shown, open, hasAdapter;
        bool ticked;
    };
    // One case with everything in place, then one for each condition missing alone, so each is
    // shown to be enough to prevent the tick.
    const Case cases[] = { { true, true, true, true }, { false, true, true, false }, { true, false, true, false },
        { true, true, false, false } };
    for (const auto& c : cases) {
        Stepper stepper;
        TickedWindow window(stepper);
        window.shown = c.shown;
        window.open = c.open;
        window.active = c.hasAdapter ? &active : nullptr;
        // Switched on first so that the check after realizeJOM shows that it resets them.
        window.designAids().outline = window.designAids().partGuidline = true;
        window.preserveAspect(true);
        window.realizeJOM();
        EXPECT_FALSE(window.designAids().outline || window.designAids().partGuidline || window.preserveAspect());
        ASSERT_NE(window.ticker(), nullptr);
        EXPECT_TRUE(window.ticker()->running());
        // After the first pause the tick is surely in Qt's queue; sending the events earlier could
        // find it empty.
        stepper.awaitPauses(1);
        rig.tools->log.clear();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(rig.tools->log, c.ticked ? QStringList { "tick" } : QStringList {});
    } // each window stops and joins its ticker as it goes
}

TEST(WindowTickTest, TheWindowsOwnTickerStopsWithTheWindow)
{
    application();
    {
        TestWindow window;
        window.realizeJOM();
        ASSERT_NE(window.ticker(), nullptr);
        EXPECT_TRUE(window.ticker()->running());
    }
    QCoreApplication::sendPostedEvents(); // ticks posted to the dead window run nothing
}

// --- the enable rules ---

class Queries final : public SelectionQueriesI {
public:
    bool atLeastOneCellSelected() const override { return answer(0); }
    bool atLeastOnePageSelected() const override { return answer(1); }
    bool atLeastOneParagSelected() const override { return answer(2); }
    bool atLeastOnePartSelected() const override { return answer(3); }
    bool atLeastOneSpanSelected() const override { return answer(4); }

    // At -1 no query matches, so all five answer false.
    int which = -1; // the query answering true
    mutable int asked = 0;

private:
    bool answer(int i) const
    {
        ++asked;
        return which == i;
    }
};

TEST(SelectionExecTest, EachRuleAsksItsQueryAfreshOnEveryExec)
{
    Queries ua;
    // The order must follow the numbers in Queries, as rules[i] is expected to ask query i.
    const std::shared_ptr<AbsExec> rules[] = { std::make_shared<AtLeastOneCellSelectedExec>(&ua),
        std::make_shared<AtLeastOnePageSelectedExec>(&ua), std::make_shared<AtLeastOneParagSelectedExec>(&ua),
        std::make_shared<AtLeastOnePartSelectedExec>(&ua), std::make_shared<AtLeastOneSpanSelectedExec>(&ua) };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ua.which = -1;
        EXPECT_EQ(rules[i]->exec(), Bool::FALSE());
        ua.which = i;
        EXPECT_EQ(rules[i]->exec(), Bool::TRUE());
        // Makes only a neighbouring query true, wrapping from 4 to 0, so a rule tied to the wrong
        // query would be caught.
        ua.which = (i + 1) % 5;
        EXPECT_EQ(rules[i]->exec(), Bool::FALSE());
    }
    // Five rules with three calls each make 15: one query per exec, with no answer remembered.
    EXPECT_EQ(ua.asked, 15);
    EXPECT_EQ(AtLeastOnePartSelectedExec(nullptr).exec(), Bool::FALSE());
    EXPECT_EQ(rules[2]->shortName(), QStringLiteral("AtLeastOneParagSelectedExec"));
}

} // namespace
} // namespace varnel::testing
