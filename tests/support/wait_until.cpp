#include "tests/support/wait_until.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace velmora::test_support {
namespace {

// How often the condition is looked at while events are handled in between.
constexpr std::chrono::milliseconds kPollInterval{5};
// How long a wait for the screen goes before it asks for a repaint: long
// enough that a loaded machine is not flooded with paints.
constexpr std::chrono::seconds kRepaintInterval{1};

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

bool WaitUntilOnScreen(const std::function<bool()>& condition, const std::function<void()>& askForRepaint,
                       std::chrono::milliseconds deadline)
{
    QDeadlineTimer nextRepaint(kRepaintInterval);
    return WaitUntil(
        [&] {
            if (condition()) {
                return true;
            }
            if (nextRepaint.hasExpired()) {
                askForRepaint();
                nextRepaint.setRemainingTime(kRepaintInterval);
            }
            return false;
        },
        deadline);
}

}  // namespace velmora::test_support
