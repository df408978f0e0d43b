#include "harvane/dialogs/sms/textmessage.h"
#include "harvane/dialogs/sms/replythread.h"
#include "harvane/dialogs/sms/smscontactsthread.h"
#include "harvane/dialogs/sms/smsdialog.h"
#include "phone/api/codes.h"
#include "phone/api/contacts.h"
#include "support/phone/virtualphone.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

/// The messages that the PC wrote to the outbox, which the phone moves on to its sent folder.
QList<QJsonObject> outbox(const support::VirtualPhone& phone)
{
    constexpr qint64 kOutgoing = 3;
    QList<QJsonObject> found;
    for (const auto& value : phone.dump(u"messages"_qs)) {
        if (value.toObject()[u"type"].toInteger() == kOutgoing)
            found.append(value.toObject());
    }
    return found;
}

QStringList addressesOf(const QList<QJsonObject>& messages)
{
    QStringList addresses;
    for (const QJsonObject& message : messages) {
        const QJsonArray list = message[u"addresses"].toArray();
        EXPECT_EQ(list.size(), 1) << "every copy has its one recipient";
        for (const auto& address : list)
            addresses.append(address.toString());
    }
    return addresses;
}

bool sendOnThread(const QString& serial, const QString& recipients, const QString& text)
{
    QellReplyThread thread(nullptr, serial, recipients, text);
    QSignalSpy finished(&thread, &QellReplyThread::Sig_ReplyFinished);
    thread.start();
    thread.wait();
    EXPECT_EQ(finished.count(), 1);
    return !finished.isEmpty() && finished.first().first().toBool();
}

} // namespace

TEST(TextMessage, CountsCharactersLeftAndPartsInEachAlphabet)
{
    const struct
    {
        QString text;
        int charsLeft;
        int parts;
    } cases[] = {
        {{}, 160, 1},
        {QString(160, u'a'), 0, 1},
        {QString(161, u'a'), 145, 2},
        {QString(306, u'a'), 0, 2},
        {QString(307, u'a'), 152, 3},
        {u"\u0142"_qs, 69, 1},
        {u"\u00e9"_qs, 159, 1},
        {u"\u20ac"_qs, 159, 1},
        {u"\u00bd"_qs, 69, 1},
        {u"  \n abc \n"_qs, 157, 1},
        {QString(70, u'a') + u"\u0142"_qs, 63, 2},
        {QString(134, u'a') + u"\u0142"_qs, 66, 3},
    };
    for (const auto& sample : cases) {
        const MessageCount count = countMessage(sample.text);
        EXPECT_EQ(count.charsLeft, sample.charsLeft) << sample.text.size();
        EXPECT_EQ(count.parts, sample.parts) << sample.text.size();
    }
}

TEST(TextMessage, TakesOneNumberFromEachEntryAndDropsTheEmptyOnes)
{
    EXPECT_EQ(recipientNumber(u"Anna <+999>"_qs), u"+999"_qs);
    EXPECT_EQ(recipientNumber(u" 040 "_qs), u"040"_qs);
    EXPECT_EQ(recipientNumber(u"Anna <>"_qs), QString());
    EXPECT_EQ(recipientNumber(u"a>b<c"_qs), u"a>b<c"_qs);
    EXPECT_EQ(recipientNumbers(u"Anna <+999>;040;"_qs), QStringList({u"+999"_qs, u"040"_qs}));
    EXPECT_EQ(recipientNumbers(u"040;;050"_qs), QStringList({u"040"_qs, u"050"_qs}));
    EXPECT_EQ(recipientNumbers(u" ;040"_qs), QStringList{u"040"_qs});
    EXPECT_TRUE(recipientNumbers(u";;"_qs).isEmpty());
}

TEST(TextMessage, WritesOneCopyToEachRecipientAndNobodyElse)
{
    support::VirtualPhone phone;
    const int before = int(outbox(phone).size());
    EXPECT_TRUE(sendOnThread(phone.serial(), u"Anna <+999>;040;"_qs, u"Gr\u00fc\u00dfe \u0142"_qs));
    QList<QJsonObject> written = outbox(phone).mid(before);
    ASSERT_EQ(written.size(), 2)
        << QJsonDocument(phone.dump(u"messages"_qs)).toJson().toStdString();
    EXPECT_EQ(addressesOf(written), QStringList({u"+999"_qs, u"040"_qs}));
    for (const QJsonObject& message : written) {
        EXPECT_EQ(message[u"text"].toString(), u"Gr\u00fc\u00dfe \u0142"_qs);
        EXPECT_EQ(message[u"date"], written[0][u"date"]);
    }

    EXPECT_TRUE(sendOnThread(phone.serial(), u" ;040"_qs, u"one"_qs));
    EXPECT_EQ(addressesOf(outbox(phone).mid(before + 2)), QStringList{u"040"_qs});

    const int count = int(outbox(phone).size());
    EXPECT_FALSE(sendOnThread(phone.serial(), u";;"_qs, u"nobody"_qs));
    EXPECT_EQ(outbox(phone).size(), count);
}

TEST(TextMessage, AFailedWriteCommitsNothingAndFails)
{
    support::VirtualPhone phone;
    const int before = int(outbox(phone).size());
    phone.failCall(u"CAWriteItem"_qs, phone::ESARV_MEMORY_FULL, 2);
    EXPECT_FALSE(sendOnThread(phone.serial(), u"Anna <+999>;040;"_qs, u"Hello"_qs));
    EXPECT_EQ(outbox(phone).size(), before);

    phone.clearFaults();
    phone.unplug();
    EXPECT_NE(QellSMSDialog::sendToPhone(phone.serial(), {u"040"_qs}, u"Hello"_qs), phone::SARV_OK);
}

TEST(TextMessage, MakesAnEntryOfEachNumberWithTheNameInTheStoredOrder)
{
    std::u16string smith = u"Smith", anna = u"Anna", first = u"+111", second = u"+222";
    std::u16string whole = u"Dr. Who; Jr", ignored = u"Ignored";
    phone::CA_FIELD_RECORD lastFirst[2];
    lastFirst[0].subType = phone::field::kLastName;
    lastFirst[0].value.text = smith.data();
    lastFirst[1].subType = phone::field::kFirstName;
    lastFirst[1].value.text = anna.data();
    phone::CA_FIELD_RECORD numbers[3];
    numbers[0].value.text = first.data();
    numbers[2].value.text = second.data();

    phone::CA_DATA_CONTACT contact;
    contact.personalCount = 2;
    contact.personalFields = lastFirst;
    contact.numberCount = 3;
    contact.numberFields = numbers;
    const QFontMetrics metrics{QFont()};
    const auto elided = [&](int width) {
        return [&metrics, width](const QString& name) {
            return metrics.elidedText(name, Qt::ElideRight, width);
        };
    };
    EXPECT_EQ(contactEntries(contact, elided(200)),
              QStringList({u"Smith Anna <+111>"_qs, u"Smith Anna <+222>"_qs}));

    std::swap(lastFirst[0], lastFirst[1]);
    EXPECT_EQ(contactEntries(contact, elided(200)).first(), u"Anna Smith <+111>"_qs);

    phone::CA_FIELD_RECORD named[2];
    named[0].subType = phone::field::kName;
    named[0].value.text = whole.data();
    named[1].subType = phone::field::kLastName;
    named[1].value.text = ignored.data();
    contact.personalFields = named;
    const QStringList entries = contactEntries(contact, elided(200));
    EXPECT_EQ(entries.first(), u"Dr. Who Jr <+111>"_qs);
    EXPECT_EQ(recipientNumbers(entries.first() + u';'), QStringList{u"+111"_qs});

    contact.personalCount = 0;
    EXPECT_EQ(contactEntries(contact, elided(80)).first(), u" <+111>"_qs);

    // A name wider than the room is shortened at its end.
    contact.personalCount = 1;
    const QString shortened = contactEntries(contact, elided(30)).first();
    EXPECT_TRUE(shortened.endsWith(u"\u2026 <+111>"_qs)) << shortened.toStdString();
}

TEST(TextMessage, ReadsAnEntryForEveryNumberOfThePhonesContacts)
{
    support::VirtualPhone phone;
    phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;Anna\r\nTEL;CELL:+111\r\n"
                                "TEL;HOME:+222\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:2.1\r\n"
                                "N:Nobody\r\nEND:VCARD\r\n");
    QellSMSContactsThread thread(nullptr, phone.serial(), QFont());
    QSignalSpy finished(&thread, &QellSMSContactsThread::Sig_contactsFinished);
    thread.start();
    thread.wait();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(thread.contacts.contains(u"Smith Anna <+111>"_qs)
                || thread.contacts.contains(u"Anna Smith <+111>"_qs))
        << thread.contacts.join(u" | ").toStdString();
    EXPECT_EQ(thread.contacts.filter(u"<+"_qs).size(), 2);

    phone.unplug();
    QellSMSContactsThread gone(nullptr, phone.serial(), QFont());
    QSignalSpy goneFinished(&gone, &QellSMSContactsThread::Sig_contactsFinished);
    gone.start();
    gone.wait();
    EXPECT_EQ(goneFinished.count(), 1);
    EXPECT_TRUE(gone.contacts.isEmpty());
}
