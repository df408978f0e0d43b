#include "tessaly/model/phone/messagecarrier.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/utils/utils.h"

#include "phone/api/items.h"
#include "support/wait.h"

#include <QPointer>
#include <QThread>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Made on a reading thread, the messages reach the taker's thread in one move, and the carrier
// goes once the last of them has left it, whether given a parent of its own or deleted.
TEST(MessageCarrier, MovesItsMessagesToTheTakersThreadAndGoesWithTheLast)
{
    constexpr int kMessages = 3;
    std::vector<AMessage*> messages;
    QPointer<CMessageCarrier> carrier;
    QThread* taker = QThread::currentThread();
    std::unique_ptr<QThread> reader(QThread::create([&] {
        carrier = new CMessageCarrier;
        for (int made = 0; made < kMessages; ++made) {
            messages.push_back(new CMessageSMS);
            carrier->Carry(messages.back());
        }
        carrier->Deliver(taker);
    }));
    reader->start();
    reader->wait();

    ASSERT_TRUE(carrier);
    for (AMessage* message : messages)
        EXPECT_EQ(message->thread(), taker);
    QObject folder;
    messages[0]->setParent(&folder);
    delete messages[1];
    support::processPendingEvents();
    EXPECT_TRUE(carrier) << "one message is still carried";
    messages[2]->setParent(&folder);
    EXPECT_TRUE(support::waitUntil([&] { return carrier.isNull(); }));
    EXPECT_EQ(folder.children().size(), 2);
}

TEST(MessageCarrier, ThatCarriesNothingGoesAtOnce)
{
    QPointer<CMessageCarrier> carrier = new CMessageCarrier;
    carrier->Deliver(QThread::currentThread());
    EXPECT_TRUE(carrier.isNull());
}

// A phone's time in UTC is the PC's local time at the offset of that moment, summer and winter,
// and follows the zone when the process is given another.
TEST(Utils, TakesAPhonesTimeAtTheLocalOffsetOfItsMoment)
{
    const QByteArray zoneBefore = qgetenv("TZ");
    qputenv("TZ", "Europe/Helsinki");
    for (const QDateTime& utc : {QDateTime(QDate(2026, 1, 15), QTime(12, 30, 5), Qt::UTC),
                                 QDateTime(QDate(2026, 7, 15), QTime(23, 59, 59), Qt::UTC)}) {
        SCOPED_TRACE(utc.toString(Qt::ISODate).toStdString());
        phone::CA_DATE_RECORD record;
        CUtils::ToCADate(utc, &record);
        const QDateTime local = CUtils::FromCADate(record);
        EXPECT_EQ(local, utc);
        EXPECT_EQ(local.offsetFromUtc(), utc.toLocalTime().offsetFromUtc());
    }
    phone::CA_DATE_RECORD winter;
    CUtils::ToCADate(QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC), &winter);
    EXPECT_EQ(CUtils::FromCADate(winter).offsetFromUtc(), 2 * 3600);
    EXPECT_EQ(CUtils::LocalNow().offsetFromUtc(), QDateTime::currentDateTime().offsetFromUtc());

    qputenv("TZ", "Asia/Tokyo");
    phone::CA_DATE_RECORD record;
    CUtils::ToCADate(QDateTime(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC), &record);
    EXPECT_EQ(CUtils::FromCADate(record).offsetFromUtc(), 9 * 3600);
    qputenv("TZ", zoneBefore);
}

} // namespace
