#include "tests/support/wait_until.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace velmora::test_support {
namespace {

// How often the condition is looked at while events are handled in between.
constexpr std::chrono::milliseconds kPollInterval{5};

void RunEventsUntil(const QDeadlineTimer& deadline)
{
    QEventLoop loop;
    QTimer::singleShot(std::min(kPollInterval, std::chrono::milliseconds(deadline.remainingTime())), &loop,
                       &QEventLoop::quit);
    loop.exec();
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    const QDeadlineTimer timer(deadline);
    while (!condition()) {
        if (timer.hasExpired()) {
            return false;
        }
        RunEventsUntil(timer);
    }
    return true;
}

}  // namespace velmora::test_support
