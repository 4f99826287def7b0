#pragma once

#include <chrono>

#include <QImage>
#include <QMetaObject>

namespace velmora {

// org.freedesktop.portal.Screenshot on the session bus, for compositors that
// let no client read the screen itself (GNOME, KDE Plasma): the portal writes
// the whole screen to a picture file, which is read and removed at once.
// Needs the Qt application: the answer comes back through its event loop.
class ScreenshotPortal {
public:
    // Waits kPortalAnswerTime for each answer.
    ScreenshotPortal();
    explicit ScreenshotPortal(std::chrono::milliseconds answerTime);
    ~ScreenshotPortal();
    ScreenshotPortal(const ScreenshotPortal&) = delete;
    ScreenshotPortal& operator=(const ScreenshotPortal&) = delete;

    // Whether the session's portal offers screenshots, asked anew each time
    // and without waiting: a portal the bus is still starting counts.
    bool Offered() const;

    // The whole screen, asked for without the portal's own dialog. Waits,
    // handling events, until the portal answers or `answerTime` has passed;
    // the first time the desktop may ask the user whether screenshots may be
    // taken. Throws PlatformError when the portal refuses, fails or gives no
    // answer in time; the captures that waited meanwhile (those asked for
    // before the event loop of the unanswered one turns again) fail at once
    // with the same message, rather than ask again.
    QImage Take();

private:
    void ForgetUnansweredOnceIdleAt(int loopLevel);

    std::chrono::milliseconds answerTime_;
    bool unanswered_ = false;
    QMetaObject::Connection idleWatch_;
};

}  // namespace velmora
