#include "platform/resolver.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/wait.h"
#include "virtualphone/core/phonestore.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QJsonArray withoutUids(const QJsonArray& rows)
{
    QJsonArray result;
    for (const QJsonValue row : rows) {
        QJsonObject object = row.toObject();
        object.remove(u"uid");
        result.append(object);
    }
    return result;
}

TEST(ItemCommands, ImportAddsAllOrNothing)
{
    const support::VirtualPhone device;
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nEND:VCARD\r\n";
    const QString cards = support::writeFile("two.VCF", card + card);
    for (const QString& bad : {support::writeFile("cut.vcf", card + card.left(30)),
                               support::writeFile("junk.mms", "\x8C\x84\x84\xA3\x05"),
                               support::writeFile("card.vcs", card),
                               support::writeFile("card.txt", card), u"missing.vmg"_qs}) {
        const support::Finished result =
            support::run("vphone", {"import", device.serial(), cards, bad});
        EXPECT_EQ(result.exitCode, 1) << bad.toStdString();
    }
    EXPECT_TRUE(device.dump("contacts").isEmpty());

    device.importFiles({cards, support::writeFile("empty.mms", "\x8C\x84\x84\xA3")});
    EXPECT_EQ(device.dump("contacts").size(), 2);
    EXPECT_EQ(device.dump("messages").at(0)[u"kind"], "mms");
}

TEST(ItemCommands, ImportOfARuleThatThePhoneCannotFollowNamesItAndAddsNothing)
{
    // The phone has the first to the fourth week of a month and the last: the second-last
    // would be held as the last, another date.
    const support::VirtualPhone device;
    const QString file = support::writeFile(
        "second-last.vcs", "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                           "SUMMARY:Second-last Monday\r\nDTSTART:20270118T090000Z\r\n"
                           "DTEND:20270118T100000Z\r\nRRULE:MP1 2- MO #0\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nSUMMARY:Plain\r\nDTSTART:20270119T090000Z\r\n"
                           "END:VEVENT\r\nEND:VCALENDAR\r\n");
    const support::Finished result = support::run("vphone", {"import", device.serial(), file});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains(
        "\"Second-last Monday\" repeats by the rule \"MP1 2- MO #0\", which the phone cannot "
        "follow; nothing was added"))
        << result.errors.constData();
    EXPECT_TRUE(device.dump(u"calendar"_qs).isEmpty());
}

TEST(ItemCommands, SeedRepeatsItself)
{
    const support::VirtualPhone first;
    const support::VirtualPhone second;
    first.seed(30, 40, 50);
    second.seed(30);
    EXPECT_EQ(withoutUids(first.dump("contacts")), withoutUids(second.dump("contacts")));
    EXPECT_EQ(first.dump("messages").size(), 40);
    EXPECT_EQ(first.dump("calendar").size(), 50);
}

TEST(ItemCommands, AProcessKilledInATransactionLeavesNoneOfIt)
{
    const support::VirtualPhone device;
    device.seed(3);
    QProcess seeding;
    seeding.start(platform::findProgram("vphone"),
                  {"seed", device.serial(), "--contacts", "50000000"});
    const QString log = virtualphone::phoneFolder(device.serial()) + "/items.db-wal";
    ASSERT_TRUE(support::waitUntil([&] { return QFileInfo(log).size() > 100'000; }));
    seeding.kill();
    seeding.waitForFinished();

    device.seed(1);
    EXPECT_EQ(device.dump("contacts").size(), 4);
}

TEST(ItemCommands, DemoFillsEveryViewOnce)
{
    ASSERT_EQ(support::run("vphone", {"demo"}).exitCode, 0);
    ASSERT_EQ(support::run("vphone", {"demo"}).exitCode, 0);
    const virtualphone::PhoneState phone = virtualphone::loadPhones().back();
    const auto dump = [&](const QString& what) {
        return support::run("vphone", {"dump", phone.serial, what}).output;
    };

    EXPECT_TRUE(support::run("vphone", {"list"}).output.contains(" plugged    selected"));
    EXPECT_EQ(QJsonDocument::fromJson(dump("contacts")).array().size(), 60);
    EXPECT_TRUE(dump("groups").contains("Family"));
    EXPECT_TRUE(dump("messages").contains("\"mms\""));
    for (const char* type : {"\"type\": 1", "\"type\": 3", "\"type\": 4", "\"type\": 5"})
        EXPECT_TRUE(dump("calendar").contains(type));
    const QString videos =
        virtualphone::memoryFolder(phone, phone.memories.front()) + "/Data/Videos";
    EXPECT_EQ(QDir(videos).entryList(QDir::Files).size(), 3);
    support::run("vphone", {"remove", phone.serial});
}

} // namespace
