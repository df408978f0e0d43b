// The waits that keep a thread's window messages flowing.

#include "syncmodel/progress/messagepumping.h"

#include "platform/messages/messageevent.h"
#include "platform/messages/messagereceiver.h"
#include "platform/messages/windowmessages.h"

#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

using namespace syncmodel;

namespace {

// Counts platform messages that reach its event handler and leaves all other events to QObject, so
// unrelated Qt events don't disturb the count.
class Counter : public QObject
{
public:
    int messages = 0;

    bool event(QEvent* event) override
    {
        if (dynamic_cast<platform::MessageEvent*>(event)) {
            ++messages;
            return true;
        }
        return QObject::event(event);
    }
};

} // namespace

TEST(MessagePumping, DispatchesWaitingMessagesAndTellsWhetherThereWereAny)
{
    Counter counter;
    platform::MessageReceiver receiver(&counter, u"SyncModelTest"_qs);
    // Posting only queues the message. The counter stays at 0 until the wait below dispatches it.
    ASSERT_TRUE(platform::postMessage(receiver.handle(), 0x400 + 2, 1, 2));
    EXPECT_EQ(WaitAndPumpMessages(std::chrono::milliseconds(100)), 1);
    EXPECT_EQ(counter.messages, 1);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(WaitAndPumpMessages(std::chrono::milliseconds(100)), 0);
    // With an empty queue the wait must end by its time limit of 100 ms. The bound is generous, so
    // a slow machine doesn't fail the test.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(PumpPendingMessages(), 0);
}
