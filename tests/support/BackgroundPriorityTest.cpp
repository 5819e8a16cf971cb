// Background work runs at a lower priority: the thread that asks for it and
// the processes it starts afterwards, not the rest of the program.
#include "support/BackgroundPriority.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <thread>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int ThreadNice()
{
    return ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
}

// The nice value a child process started from this thread reports.
QString ChildNice()
{
    QProcess p;
    p.start(QStringLiteral("nice"), {});
    if (!p.waitForFinished(10000))
        return QString();
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

}  // namespace

TEST(BackgroundPriority, LowersTheCallingThreadAndItsChildrenOnly)
{
    const int before = ThreadNice();
    if (before >= 10)
        GTEST_SKIP() << "the tests already run at a low priority";
    int worker = -100;
    int workerAgain = -100;
    QString child;
    std::thread t([&] {
        LowerThisThreadsPriority();
        worker = ThreadNice();
        LowerThisThreadsPriority();  // a second call changes nothing
        workerAgain = ThreadNice();
        child = ChildNice();
    });
    t.join();
    EXPECT_EQ(worker, 10);
    EXPECT_EQ(workerAgain, 10);
    EXPECT_EQ(child, QStringLiteral("10"));
    EXPECT_EQ(ThreadNice(), before);
    EXPECT_EQ(ChildNice(), QString::number(before));
}
#endif
