#include "harvane/devices/messagelistdelivery.h"

#include "support/wait.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace harvane;

namespace {

/// A list of one record for the phone `serial`.
QellMessageList* listFor(const QString& serial)
{
    auto* record = new QellMessageData;
    record->phoneSerial = serial;
    return new QellMessageList{record};
}

/// What a taker got, and on which thread. The lists that it takes are freed by the test's end.
struct Taken
{
    std::vector<std::unique_ptr<QellMessageList, decltype(&deleteMessageList)>> lists;
    QThread* thread = nullptr;

    MessageListDelivery::Taker taker()
    {
        return [this](QellMessageList* messages) {
            lists.emplace_back(messages, &deleteMessageList);
            thread = QThread::currentThread();
        };
    }
};

void deliverFromAnotherThread(MessageListDelivery& delivery, QellMessageList* messages)
{
    std::unique_ptr<QThread> sender(QThread::create([&] { delivery.deliver(messages); }));
    sender->start();
    ASSERT_TRUE(sender->wait(10'000));
}

TEST(MessageListDelivery, AListFromTheThreadIsTakenOnTheTakersThreadAndNullIsPassedOn)
{
    QObject taker;
    Taken taken;
    const auto delivery = MessageListDelivery::create(&taker, taken.taker());
    deliverFromAnotherThread(*delivery, listFor(u"A"_qs));
    deliverFromAnotherThread(*delivery, nullptr);
    EXPECT_TRUE(taken.lists.empty()) << "taken before the taker's thread ran its events";

    ASSERT_TRUE(support::waitUntil([&] { return taken.lists.size() == 2; }));
    EXPECT_EQ(taken.thread, taker.thread());
    ASSERT_NE(taken.lists[0], nullptr);
    EXPECT_EQ(taken.lists[0]->front()->phoneSerial, u"A"_qs);
    EXPECT_EQ(taken.lists[1], nullptr);
}

// The lists that are not taken are freed, which the leak checker of a sanitizer build confirms.
TEST(MessageListDelivery, AfterClosingNothingIsTakenAlsoWhatWasOnItsWay)
{
    QObject taker;
    Taken taken;
    const auto delivery = MessageListDelivery::create(&taker, taken.taker());
    deliverFromAnotherThread(*delivery, listFor(u"on its way"_qs));
    delivery->close();
    deliverFromAnotherThread(*delivery, listFor(u"after closing"_qs));
    QCoreApplication::processEvents();
    EXPECT_TRUE(taken.lists.empty());
}

TEST(MessageListDelivery, AListWhoseTakerIsGoneBeforeItsCallRunsIsFreed)
{
    Taken taken;
    auto taker = std::make_unique<QObject>();
    const auto delivery = MessageListDelivery::create(taker.get(), taken.taker());
    deliverFromAnotherThread(*delivery, listFor(u"A"_qs));
    taker.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(taken.lists.empty());
}

} // namespace
