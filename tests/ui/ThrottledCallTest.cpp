// A refresh asked for after every change: at once while changes are rare,
// folded into one run at the end of the interval in a burst, and never lost.
#include "ui/controls/ThrottledCall.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

TEST(ThrottledCall, RunsAtOnceThenFoldsABurstIntoOneLateRun)
{
    int runs = 0;
    int seen = 0;
    int state = 0;
    // A long interval, so that a slow machine still does the burst inside it.
    TThrottledCall call([&] { ++runs; seen = state; }, 1000, 2, nullptr);
    call.Request();
    EXPECT_EQ(runs, 1);  // the first change shows at once
    for (state = 1; state <= 1000; ++state)
        call.Request();
    --state;
    EXPECT_EQ(runs, 2);  // the burst allowance, then put off
    EXPECT_TRUE(call.IsPending());
    EXPECT_LT(seen, state);

    const QDeadlineTimer deadline(5000);
    while (call.IsPending() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_EQ(runs, 3);  // one run for the rest of the burst
    EXPECT_EQ(seen, state);

    // Flush serves a put-off run at once; without one it does nothing.
    for (int i = 0; i < 5; ++i)
        call.Request();
    call.Flush();
    EXPECT_FALSE(call.IsPending());
    const int afterFlush = runs;
    call.Flush();
    EXPECT_EQ(runs, afterFlush);
}
