/*
 * Asks QtDBusActivator to open a file over a real session bus private to the test. A small viewer
 * object answers on its own thread and connection and records the URIs it is sent. The test then
 * reads that record back, and also tries an application that is not on the bus.
 */
#include "platform/dbus/qt_dbus_activator.h"
#include "tests/support/private_session_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QStringList>
#include <QThread>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace velmora {
namespace {

// An activatable application's side of org.freedesktop.Application.
class ViewerApplication : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    // Called on the test's thread while Open runs on the viewer's, hence the lock and the copy.
    QStringList Opened()
    {
        const std::lock_guard lock(mutex_);
        return opened_;
    }

public slots:
    void Open(const QStringList& uris, const QVariantMap&)
    {
        const std::lock_guard lock(mutex_);
        opened_ << uris;
    }

private:
    std::mutex mutex_;
    QStringList opened_;
};

// A session bus of the test's own, with the viewer on a connection and thread
// of its own, as another program would be.
class DBusActivationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The thread must run and own the viewer before the blocking call below, which otherwise
        // would never return.
        viewerThread_.start();
        viewer_->moveToThread(&viewerThread_);
        bool registered = false;
        QMetaObject::invokeMethod(
            viewer_.get(),
            [this, &registered] {
                // The connection is named so that TearDown can close it by the same name.
                QDBusConnection connection =
                    QDBusConnection::connectToBus(QString::fromStdString(bus_.Address()), "viewer");
                registered = connection.registerService("org.example.Image_Viewer") &&
                             connection.registerObject("/org/example/Image_Viewer", viewer_.get(),
                                                       QDBusConnection::ExportAllSlots);
            },
            Qt::BlockingQueuedConnection);
        ASSERT_TRUE(registered);
    }

    void TearDown() override
    {
        // Must come before quit, since a stopped event loop would leave this blocking call waiting
        // forever.
        QMetaObject::invokeMethod(
            viewer_.get(), [] { QDBusConnection::disconnectFromBus("viewer"); }, Qt::BlockingQueuedConnection);
        viewerThread_.quit();
        viewerThread_.wait();
    }

    // QCoreApplication keeps using argc_ and argv_, so they are declared before it and destroyed
    // after it.
    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication application_{argc_, argv_};
    test_support::PrivateSessionBus bus_;
    QThread viewerThread_;
    std::unique_ptr<ViewerApplication> viewer_ = std::make_unique<ViewerApplication>();
};

TEST_F(DBusActivationTest, TheApplicationOnTheBusIsAskedToOpenTheUriAndAMissingOneRefuses)
{
    QtDBusActivator activator;

    EXPECT_TRUE(activator.Open("org.example.Image_Viewer.desktop", "file:///home/u/capt_001.BMP"));
    // Read straight after the call, so this relies on Open returning only once the viewer has
    // handled the request.
    EXPECT_EQ(viewer_->Opened(), QStringList{"file:///home/u/capt_001.BMP"});

    // Nobody owns the name and nothing on this bus can start it.
    EXPECT_FALSE(activator.Open("org.example.Missing.desktop", "file:///home/u/capt_001.BMP"));
}

}  // namespace
}  // namespace velmora

#include "dbus_activation_test.moc"
