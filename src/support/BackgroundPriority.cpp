#include "support/BackgroundPriority.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#else
#include <QThread>
#endif

namespace {

// The nice value of background work: on a busy machine a conversion gets
// about nine tenths of a processor it shares with an analysis.
constexpr int kBackgroundNice = 10;

}  // namespace

void LowerThisThreadsPriority()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
#ifdef Q_OS_LINUX
    // On Linux the nice value belongs to the thread, and processes it forks
    // inherit it. Only ever raised: a thread may always lower its priority.
    const pid_t tid = pid_t(::syscall(SYS_gettid));
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, id_t(tid));
    if (errno == 0 && current < kBackgroundNice)
        ::setpriority(PRIO_PROCESS, id_t(tid), kBackgroundNice);
#else
    QThread::currentThread()->setPriority(QThread::LowPriority);
#endif
}
