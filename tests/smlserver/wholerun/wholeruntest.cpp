// Whole tasks of Synch.Control with the virtual phone's SyncML client, in both versions and both
// encodings: edits on both sides meeting in a two-way run, a lost anchor, a wrong login, and
// hundreds of entries with large photos in small messages and chunks. The phone is read by its
// own dump, the PC side's cards by python3-vobject, and every message that crossed the link by
// wbxml2xml.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"
#include "smlserver/support/wiremessages.h"

#include "runwarnings.h"
#include "support/engines/recordingsink.h"
#include "synch/synchfixture.h"

#include "syncmodel/results.h"
#include "syncmodel/setup/synchsetup.h"

#include "phone/api/contacts.h"
#include "support/files.h"
#include "support/phone/phoneedits.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "virtualphone/content/editor.h"
#include "virtualphone/core/phonestore.h"

#include "platform/event.h"
#include "platform/registry.h"
#include "platform/storage/storageerror.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using Results = std::vector<std::int64_t>;
using smlservertest::fieldsNotHeldOf;
const Results kSucceeded{0, 0};
/// What a store answers for a change that it may not make.
constexpr std::int32_t kAccessDenied = std::int32_t(0x80070005);

struct Dialect
{
    std::int16_t version;
    bool wbxml;
    const char* name;
};

/// What one task did: its two results and the messages both ways.
struct TaskRun
{
    Results results;
    QByteArrayList sent;
    QByteArrayList received;
};

/// The PC side's cards as python3-vobject reads them: "given family" of each, sorted.
const QString kReadCards = uR"(
import json, sys, vobject
names = []
for card in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):
    name = card.n.value
    names.append((name.given + ' ' + name.family).strip())
print(json.dumps(sorted(names)))
)"_qs;

/// The SHA-1 of each PC card's photo as python3-vobject decodes it, by "given family".
const QString kReadPhotos = uR"(
import hashlib, json, sys, vobject
photos = {}
for card in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):
    if 'photo' in card.contents:
        name = card.n.value
        photos[(name.given + ' ' + name.family).strip()] = hashlib.sha1(card.photo.value).hexdigest()
print(json.dumps(photos))
)"_qs;

/// Each PC card's note and title as python3-vobject reads them, by "given family".
const QString kReadNotes = uR"(
import json, sys, vobject
cards = {}
for card in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):
    name = card.n.value
    fields = {}
    for key in ('note', 'title'):
        if key in card.contents:
            fields[key] = card.contents[key][0].value
    cards[(name.given + ' ' + name.family).strip()] = fields
print(json.dumps(cards))
)"_qs;

/// A picture of `bytes` bytes that begins as a JPEG does and that no compression shrinks.
QByteArray photoBytes(int seed, int bytes)
{
    QByteArray photo = QByteArray::fromHex("ffd8ffe000104a464946");
    std::uint32_t state = std::uint32_t(seed) * 2654435761u + 1;
    while (photo.size() < bytes) {
        state = state * 1664525u + 1013904223u;
        photo.append(char(state >> 24));
    }
    return photo;
}

QString sha1(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

/// One of the PC engine's lines as a vCard line. The engine keeps values decoded, so one that
/// holds a line break, or whose parameters say so, is written quoted-printable, and Base64 on
/// one line. The reader splits a value at a comma, as vCard 3.0 does, so a comma is escaped.
QByteArray cardLine(const QString& line)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return line.toUtf8();
    const QString head = line.left(colon);
    QString value = line.mid(colon + 1);
    if (head.contains(u"BASE64"_qs, Qt::CaseInsensitive))
        return (head + u':' + value.remove(QRegularExpression(u"\\s"_qs))).toUtf8();
    value.replace(u',', u"\\,"_qs);
    const bool quoted = head.contains(u"QUOTED-PRINTABLE"_qs, Qt::CaseInsensitive);
    if (!quoted && !value.contains(u'\n'))
        return (head + u':' + value).toUtf8();
    QByteArray encoded = head.toUtf8();
    if (!quoted)
        encoded += ";ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8";
    encoded += ':';
    for (const char byte : value.toUtf8()) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7F && byte != '=')
            encoded += byte;
        else
            encoded += '=' + QByteArray::number(code, 16).rightJustified(2, '0').toUpper();
    }
    return encoded;
}

class WholeRun : public synchtest::SynchTest, public ::testing::WithParamInterface<Dialect>
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        m_phone.set(
            {u"syncml"_qs, u"version"_qs, GetParam().version == 0x12 ? u"1.2"_qs : u"1.1"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, GetParam().wbxml ? u"wbxml"_qs : u"xml"_qs});
        ASSERT_TRUE(smlservertest::writeContactsProfile(m_profile));
        writeProfile([](syncmodel::CSynchSetup& setup) {
            setup.SetApplicationKey(0, syncmodel::kContacts, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kContacts, u"MEMB"_qs);
            setup.SetPrefChar(1, syncmodel::kContacts, 65001);
            // A deletion on either side goes through without asking.
            setup.SetDeleteThreshold(1000);
        });
    }

    /// One task; with `delivered`, the link goes after that many of the server's messages.
    TaskRun run(int delivered = -1, bool phoneEndsAtClose = false)
    {
        smlservertest::AgentTransport transport(m_phone.wideSerial(), GetParam().version,
                                                GetParam().wbxml);
        if (delivered >= 0)
            transport.dropAfter(delivered);
        if (phoneEndsAtClose)
            transport.endSessionAtClose();
        const smlservertest::TaskResults task =
            smlservertest::runTask(m_profile, transport, m_sink.get());
        TaskRun done{task.finishedThenClosedDown(), transport.sent(), transport.received()};
        // The package 0 of SyncML 1.2 is a notification, no SyncML message.
        const QByteArrayList messages = GetParam().version == 0x12 ? done.sent.mid(1) : done.sent;
        for (const QByteArray& message : messages)
            EXPECT_TRUE(smlservertest::messageAsXml(message).contains("SyncML"))
                << "wbxml2xml cannot read " << message.toHex().toStdString();
        return done;
    }

    QStringList phoneNames() const
    {
        QStringList names;
        for (const QJsonValue contact : m_phone.dump(u"contacts"_qs))
            names << contact[u"name"].toString().trimmed();
        names.sort();
        return names;
    }

    /// Each phone contact as its name and its numbers, sorted.
    std::string phoneNumbers() const
    {
        QStringList contacts;
        for (const QJsonValue contact : m_phone.dump(u"contacts"_qs)) {
            QStringList numbers;
            for (const QJsonValue field : contact[u"fields"].toArray()) {
                if (field[u"value"].toString().startsWith(u'+'))
                    numbers << field[u"value"].toString();
            }
            numbers.sort();
            contacts << contact[u"name"].toString().trimmed() + u' ' + numbers.join(u',');
        }
        contacts.sort();
        return contacts.join(u"; "_qs).toStdString();
    }

    /// The PC forgets the anchor of the contacts that the phone will name.
    void loseTheAnchor() const { ASSERT_TRUE(smlservertest::forgetClientAnchors(m_profile, {0})); }

    void syncTwiceLosingTheAnchor();
    void syncACardWithANote();
    void changeTheNoteOnThePhone();
    void editThePhonesContact(const std::function<void(virtualphone::Contact&)>& change);
    void changeTheNumberOnThePhone(const QString& number);
    void giveThePcCardsThatThePhoneHoldsInPart();
    /// A run in which the PC's store refuses every change, as a folder that may not be changed
    /// does: it fails.
    TaskRun runRefusedByThePc()
    {
        engine(u"MEMB"_qs).answers[u"WriteSource"_qs] = kAccessDenied;
        const TaskRun refused = run();
        engine(u"MEMB"_qs).answers.clear();
        EXPECT_EQ(refused.results.size(), 2u);
        EXPECT_LT(refused.results.front(), 0);
        return refused;
    }
    void cancelTheQuestionAboutManyDeletions(std::int32_t answer);

    /// The PC side's store, written out as vCards and read by the independent reader.
    QStringList pcNames()
    {
        QStringList names;
        for (const QJsonValue name : readPcCards(kReadCards).array())
            names << name.toString();
        return names;
    }

    /// The PC side's store as "uid: line, line" for each card.
    std::string pcCards()
    {
        QStringList cards;
        for (const auto& [uid, lines] : engine(u"MEMB"_qs).store)
            cards << uid + u": "_qs + lines.join(u", "_qs);
        return cards.join(u"; "_qs).toStdString();
    }

    /// The SHA-1 of each photo of the PC side's store, by the name of its card.
    QJsonObject pcPhotos() { return readPcCards(kReadPhotos).object(); }

    /// What `reader` prints of the PC side's store, written out as vCards.
    QJsonDocument readPcCards(const QString& reader)
    {
        QByteArray cards;
        for (const auto& [uid, lines] : engine(u"MEMB"_qs).store) {
            cards += "BEGIN:VCARD\r\nVERSION:2.1\r\n";
            for (const QString& line : lines)
                cards += cardLine(line) + "\r\n";
            cards += "END:VCARD\r\n";
        }
        const QString path = support::scratchPath(u"pc-cards.vcf"_qs);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(cards);
        file.close();
        const support::Finished read = support::runPython(reader, {path});
        EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
        return QJsonDocument::fromJson(read.output);
    }

    /// Each phone contact's note and title, by its name.
    QJsonObject phoneNotes() const
    {
        QJsonObject cards;
        for (const QJsonValue contact : m_phone.dump(u"contacts"_qs)) {
            QJsonObject fields;
            for (const QJsonValue field : contact[u"fields"].toArray()) {
                if (field[u"subType"].toInteger() == phone::field::kNotes)
                    fields[u"note"_qs] = field[u"value"].toString();
                else if (field[u"subType"].toInteger() == phone::field::kJobTitle)
                    fields[u"title"_qs] = field[u"value"].toString();
            }
            cards[contact[u"name"].toString().trimmed()] = fields;
        }
        return cards;
    }

    /// The SHA-1 of each picture on the phone, by the name of its contact.
    QJsonObject phonePhotos() const
    {
        QJsonObject photos;
        for (const QJsonValue contact : m_phone.dump(u"contacts"_qs)) {
            for (const QJsonValue field : contact[u"fields"].toArray()) {
                if (field[u"subType"].toInteger() == phone::field::kThumbnail)
                    photos[contact[u"name"].toString().trimmed()] =
                        sha1(QByteArray::fromBase64(field[u"value"].toString().toLatin1()));
            }
        }
        return photos;
    }

    /// Changes the phone's contacts as its own programs would.
    void onPhone(const std::function<bool(virtualphone::ItemStore&, virtualphone::Editor&)>& change)
    {
        support::editAsThePhone(m_phone.serial(), change);
    }

    /// Deletes the phone's first contact as its user would; answers its name.
    QString deleteAContactOnThePhone()
    {
        QString deleted;
        onPhone([&](virtualphone::ItemStore& store, virtualphone::Editor& editor) {
            const std::vector<virtualphone::Item> items = store.all(virtualphone::Kind::Contact);
            deleted = std::get<virtualphone::Contact>(items.front().content).displayName();
            return bool(editor.remove(items.front().place.number, virtualphone::Kind::Contact));
        });
        return deleted;
    }

    /// A slow run over the phone's three contacts and the PC's three, then one contact of each
    /// side changed, one deleted and one added there.
    void syncOnceAndEdit()
    {
        m_phone.seed(3);
        engine(u"MEMB"_qs).store = {
            {u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}},
            {u"b2"_qs, {u"N:Okafor;Chidi"_qs, u"TEL;HOME:+15557000002"_qs}},
            {u"b3"_qs, {u"N:Novak;Petra"_qs, u"TEL;WORK:+15557000003"_qs}}};
        ASSERT_EQ(run().results, kSucceeded);
        const QStringList slow = phoneNames();
        ASSERT_EQ(slow.size(), 6) << slow.join(u", ").toStdString();
        ASSERT_EQ(pcNames(), slow);

        onPhone([&](virtualphone::ItemStore& store, virtualphone::Editor& editor) {
            std::vector<virtualphone::Item> items = store.all(virtualphone::Kind::Contact);
            std::erase_if(items, [](const virtualphone::Item& item) {
                const QString name = std::get<virtualphone::Contact>(item.content).displayName();
                return name.contains(u"Maja") || name.contains(u"Chidi") || name.contains(u"Petra");
            });
            if (items.size() < 2)
                return false;
            m_phoneChanged = std::get<virtualphone::Contact>(items[0].content).displayName();
            m_phoneDeleted = std::get<virtualphone::Contact>(items[1].content).displayName();
            return editor.replace(items[0].place.number, contact(u"Phonechanged"_qs, u"Person"_qs),
                                  phone::kFolderRoot)
                   && editor.remove(items[1].place.number, virtualphone::Kind::Contact)
                   && editor.add(contact(u"Phoneadded"_qs, u"Person"_qs));
        });
        auto& pc = engine(u"MEMB"_qs).store;
        for (auto& [uid, lines] : pc) {
            if (lines.contains(u"N:Lindqvist;Maja"_qs))
                lines = QStringList{u"N:Pcchanged;Person"_qs, u"TEL;CELL:+15557000001"_qs};
        }
        std::erase_if(pc,
                      [](const auto& card) { return card.second.contains(u"N:Okafor;Chidi"_qs); });
        pc.emplace(u"b9"_qs, QStringList{u"N:Pcadded;Person"_qs, u"TEL;CELL:+15557000009"_qs});
    }

    /// Both sides hold each side's edits once, and nothing that either side changed or deleted.
    void expectEditsMet()
    {
        const QStringList after = phoneNames();
        EXPECT_EQ(after.size(), 6) << after.join(u", ").toStdString();
        EXPECT_EQ(pcNames(), after);
        for (const QString& name :
             {u"Phonechanged Person"_qs, u"Phoneadded Person"_qs, u"Person Pcchanged"_qs,
              u"Person Pcadded"_qs, u"Petra Novak"_qs})
            EXPECT_TRUE(after.contains(name)) << name.toStdString();
        for (const QString& name :
             {m_phoneChanged, m_phoneDeleted, u"Maja Lindqvist"_qs, u"Chidi Okafor"_qs})
            EXPECT_FALSE(after.contains(name)) << name.toStdString();
    }

    static virtualphone::Contact contact(const QString& first, const QString& last)
    {
        virtualphone::Contact contact;
        contact.add(phone::field::kFirstName, first);
        contact.add(phone::field::kLastName, last);
        return contact;
    }

    support::VirtualPhone m_phone;
    platform::ComponentPtr<support::RecordingSink> m_sink{new support::RecordingSink};
    /// The phone's own contacts that `syncOnceAndEdit` changed and deleted, as they were named.
    QString m_phoneChanged;
    QString m_phoneDeleted;
};

TEST_P(WholeRun, EditsOnBothSidesMeetInATwoWayRunAndTheNextRunCarriesNothing)
{
    syncOnceAndEdit();

    m_sink->stageTexts.clear();
    const TaskRun twoWay = run();
    ASSERT_EQ(twoWay.results, kSucceeded);
    EXPECT_EQ(smlservertest::alertCodes(twoWay.received), QStringList{u"200"_qs})
        << "a two-way run";
    expectEditsMet();
    // The progress names what is being done: once the changes are written, nothing says that a
    // side is being read, though the server goes on waiting for the phone's packages, and the
    // server's sending of the PC's changes says that they are written to the phone.
    const QStringList& texts = m_sink->stageTexts;
    const QString reading = u"Reading from "_qs;
    const auto firstRead =
        std::ranges::find_if(texts, [&](const QString& text) { return text.startsWith(reading); });
    ASSERT_NE(firstRead, texts.end()) << texts.join(u" / "_qs).toStdString();
    const QString phone = firstRead->mid(reading.size());
    const auto writing = std::ranges::find_if(
        texts, [](const QString& text) { return text.startsWith(u"Writing to "_qs); });
    ASSERT_NE(writing, texts.end()) << texts.join(u" / "_qs).toStdString();
    EXPECT_TRUE(std::none_of(writing, texts.end(), [&](const QString& text) {
        return text.startsWith(reading);
    })) << texts.join(u" / "_qs).toStdString();
    EXPECT_TRUE(std::find(writing, texts.end(), u"Writing to "_qs + phone) != texts.end())
        << texts.join(u" / "_qs).toStdString();

    const QStringList after = phoneNames();
    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    const TaskRun quiet = run();
    ASSERT_EQ(quiet.results, kSucceeded);
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
    EXPECT_EQ(phoneNames(), after);
    const QByteArray carried = smlservertest::messagesAsXml(quiet.sent + quiet.received);
    for (const char* command : {"<Add>", "<Replace>", "<Delete>"})
        EXPECT_FALSE(carried.contains(command)) << command;
}

TEST_P(WholeRun, ALinkCutAfterEachMessageInTurnFailsTheRunAndTheNextRunEndsWithEqualStores)
{
    syncOnceAndEdit();
    // The link goes after the server's first message, then after its second, and so on, until
    // a run has sent all it had to send.
    bool completed = false;
    for (int delivered = 1; delivered <= 8 && !completed; ++delivered) {
        SCOPED_TRACE(delivered);
        const TaskRun cut = run(delivered);
        ASSERT_EQ(cut.results.size(), 2u);
        EXPECT_EQ(cut.results[1], cut.results[0]);
        EXPECT_LE(cut.results[0], 0);
        completed = cut.results[0] == 0;
    }
    EXPECT_TRUE(completed) << "a run with room for all its messages ends well";
    // A failed run leaves the store without anchors, so the next one is slow: it joins what
    // both sides hold, and each side's edits reach the other.
    ASSERT_EQ(run().results, kSucceeded);
    const QStringList after = phoneNames();
    EXPECT_EQ(pcNames(), after);
    QStringList once = after;
    EXPECT_EQ(once.removeDuplicates(), 0) << after.join(u", ").toStdString();
    for (const QString& name : {u"Phonechanged Person"_qs, u"Phoneadded Person"_qs,
                                u"Person Pcchanged"_qs, u"Person Pcadded"_qs})
        EXPECT_TRUE(after.contains(name)) << name.toStdString();
}

TEST_P(WholeRun, ALostAnchorBringsARefreshAndASlowRunWithoutCopies)
{
    m_phone.seed(3);
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}}};
    ASSERT_EQ(run().results, kSucceeded);
    const QStringList before = phoneNames();
    ASSERT_EQ(before.size(), 4);

    // The PC forgets the anchor that the phone will name.
    ASSERT_TRUE(smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
        auto& anchor = syncml.editBlock().clientDataStore[0].clientAnchor;
        std::fill(std::begin(anchor), std::end(anchor), u'\0');
    }));
    const TaskRun refreshed = run();
    ASSERT_EQ(refreshed.results, kSucceeded);
    EXPECT_TRUE(smlservertest::messagesAsXml(refreshed.sent).contains("<Data>508</Data>"));
    EXPECT_EQ(phoneNames(), before);
    EXPECT_EQ(pcNames(), before);
}

/// A run, then one with the PC's anchor lost, in which the phone sends every card afresh.
void WholeRun::syncTwiceLosingTheAnchor()
{
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}}};
    ASSERT_EQ(run().results, kSucceeded);
    loseTheAnchor();
    ASSERT_EQ(run().results, kSucceeded);
    ASSERT_EQ(phoneNumbers(), "Maja Lindqvist +15557000001");
}

/// Cards of each side that neither side's user changed, some with fields that hold nothing, and a
/// run afresh: it pairs each with its copy and writes neither side.
TEST_P(WholeRun, ASlowRunOfCardsThatNeitherSideChangedWritesNeither)
{
    m_phone.seed(2);
    engine(u"MEMB"_qs).store = {
        {u"b1"_qs,
         {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs, u"NOTE:Written on the PC"_qs}},
        {u"b2"_qs,
         {u"N:Okafor;Chidi"_qs, u"TEL;HOME:+15557000002"_qs, u"EMAIL;INTERNET:"_qs,
          u"ADR;HOME:;;;;;;"_qs, u"NOTE:"_qs}},
        {u"b3"_qs, {u"N:;;;;"_qs, u"ORG:Acme;Sales"_qs, u"TEL;WORK:+15557000003"_qs}}};
    ASSERT_EQ(run().results, kSucceeded);
    const QJsonArray phone = m_phone.dump(u"contacts"_qs);
    const std::string pc = pcCards();
    const int written = engine(u"MEMB"_qs).count(u"WriteSource"_qs);

    loseTheAnchor();
    const TaskRun slow = run();
    ASSERT_EQ(slow.results, kSucceeded);
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), written);
    EXPECT_EQ(pcCards(), pc);
    const QByteArray sent = smlservertest::messagesAsXml(slow.sent);
    EXPECT_FALSE(sent.contains("<Replace>") || sent.contains("<Add>")) << sent.constData();
    EXPECT_EQ(m_phone.dump(u"contacts"_qs), phone);
}

TEST_P(WholeRun, AfterASlowRunANumberChangedOnThePcReplacesTheOldOneOnThePhone)
{
    syncTwiceLosingTheAnchor();
    engine(u"MEMB"_qs).store[u"b1"_qs] = {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000002"_qs};
    ASSERT_EQ(run().results, kSucceeded);
    EXPECT_EQ(phoneNumbers(), "Maja Lindqvist +15557000002");
}

/// The phone's user gives the phone's one contact another number.
void WholeRun::changeTheNumberOnThePhone(const QString& number)
{
    editThePhonesContact([&](virtualphone::Contact& contact) {
        for (auto& field : contact.fields) {
            if (field.text().startsWith(u'+'))
                field.value = number;
        }
    });
}

TEST_P(WholeRun, AfterASlowRunANumberChangedOnThePhoneReplacesTheOldOneOnThePc)
{
    syncTwiceLosingTheAnchor();
    changeTheNumberOnThePhone(u"+15557000002"_qs);
    ASSERT_EQ(run().results, kSucceeded);
    const std::string pc = pcCards();
    EXPECT_NE(pc.find("+15557000002"), std::string::npos) << pc;
    EXPECT_EQ(pc.find("+15557000001"), std::string::npos) << pc;
}

TEST_P(WholeRun, AfterAFirstRunThatPairsTheCopiesANumberChangedOnThePhoneReplacesTheOldOneOnThePc)
{
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}}};
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lindqvist;Maja\r\n"
                                  "TEL;CELL:+15557000001\r\nEND:VCARD\r\n");
    ASSERT_EQ(run().results, kSucceeded);
    ASSERT_EQ(phoneNumbers(), "Maja Lindqvist +15557000001");
    changeTheNumberOnThePhone(u"+15557000002"_qs);
    ASSERT_EQ(run().results, kSucceeded);
    const std::string pc = pcCards();
    EXPECT_NE(pc.find("+15557000002"), std::string::npos) << pc;
    EXPECT_EQ(pc.find("+15557000001"), std::string::npos) << pc;
}

TEST_P(WholeRun, ASlowRunKeepsAnEntryThatChangedSinceTheLastRunAsOnePair)
{
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}}};
    ASSERT_EQ(run().results, kSucceeded);
    engine(u"MEMB"_qs).store[u"b1"_qs] = {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000002"_qs};
    loseTheAnchor();
    ASSERT_EQ(run().results, kSucceeded);
    EXPECT_EQ(phoneNumbers(), "Maja Lindqvist +15557000002");
    EXPECT_EQ(pcNames(), QStringList{u"Maja Lindqvist"_qs});
    const std::string pc = pcCards();
    EXPECT_NE(pc.find("TEL;CELL:+15557000002"), std::string::npos) << pc;
    EXPECT_EQ(pc.find("+15557000001"), std::string::npos) << pc;
}

/// The phone's user changes the phone's one contact.
void WholeRun::editThePhonesContact(const std::function<void(virtualphone::Contact&)>& change)
{
    onPhone([&](virtualphone::ItemStore& store, virtualphone::Editor& editor) {
        const std::vector<virtualphone::Item> items = store.all(virtualphone::Kind::Contact);
        if (items.size() != 1)
            return false;
        virtualphone::Contact changed = std::get<virtualphone::Contact>(items[0].content);
        change(changed);
        return bool(editor.replace(items[0].place.number, changed, phone::kFolderRoot));
    });
}

/// A run over the PC's one card, with a note written on the PC.
void WholeRun::syncACardWithANote()
{
    engine(u"MEMB"_qs).store = {
        {u"b1"_qs,
         {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs, u"NOTE:Written on the PC"_qs}}};
    ASSERT_EQ(run().results, kSucceeded);
}

/// The phone's user changes the note of the phone's one contact.
void WholeRun::changeTheNoteOnThePhone()
{
    editThePhonesContact([](virtualphone::Contact& contact) {
        for (auto& field : contact.fields) {
            if (field.subType == phone::field::kNotes)
                field.value = u"Changed on the phone"_qs;
        }
    });
}

TEST_P(WholeRun, ASlowRunCarriesANoteChangedOnThePhoneSinceTheLastRun)
{
    ASSERT_NO_FATAL_FAILURE(syncACardWithANote());
    changeTheNoteOnThePhone();
    ASSERT_EQ(phoneNotes()[u"Maja Lindqvist"_qs][u"note"_qs].toString(),
              u"Changed on the phone"_qs);
    loseTheAnchor();
    m_sink->log.clear();
    ASSERT_EQ(run().results, kSucceeded);
    // The phone's change reaches the PC, and both sides hold the item alike.
    const std::string pc = pcCards();
    EXPECT_NE(pc.find("NOTE:Changed on the phone"), std::string::npos) << pc;
    EXPECT_EQ(pc.find("Written on the PC"), std::string::npos) << pc;
    EXPECT_EQ(phoneNotes()[u"Maja Lindqvist"_qs][u"note"_qs].toString(),
              u"Changed on the phone"_qs);
    EXPECT_EQ(std::ranges::count(m_sink->log, kLogWrnUpd, &support::LogRecord::type), 0);
}

TEST_P(WholeRun, ASlowRunSettlesANoteChangedOnBothSidesByTheConflictSetting)
{
    writeProfile([](syncmodel::CSynchSetup& setup) {
        // The phone's side wins a conflict.
        setup.SetDataConflictMode(syncmodel::kContacts, 0);
    });
    ASSERT_NO_FATAL_FAILURE(syncACardWithANote());
    changeTheNoteOnThePhone();
    engine(u"MEMB"_qs).store[u"b1"_qs] = {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs,
                                          u"NOTE:Changed on the PC"_qs};
    loseTheAnchor();
    ASSERT_EQ(run().results, kSucceeded);
    EXPECT_EQ(QJsonDocument(phoneNotes()).toJson(QJsonDocument::Compact).toStdString(),
              R"({"Maja Lindqvist":{"note":"Changed on the phone"}})");
    EXPECT_EQ(QJsonDocument(readPcCards(kReadNotes).object())
                  .toJson(QJsonDocument::Compact)
                  .toStdString(),
              R"({"Maja Lindqvist":{"note":"Changed on the phone"}})");
}

TEST_P(WholeRun, ASlowRunCarriesAContactRenamedOnThePhoneAndKeepsItOnce)
{
    engine(u"MEMB"_qs).store = {
        {u"b1"_qs,
         {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs, u"EMAIL:maja@example.org"_qs}}};
    ASSERT_EQ(run().results, kSucceeded);
    editThePhonesContact([](virtualphone::Contact& contact) {
        for (auto& field : contact.fields) {
            if (field.subType == phone::field::kLastName)
                field.value = u"Berg"_qs;
        }
    });
    loseTheAnchor();
    ASSERT_EQ(run().results, kSucceeded);
    EXPECT_EQ(phoneNumbers(), "Maja Berg +15557000001");
    EXPECT_EQ(pcNames(), QStringList{u"Maja Berg"_qs});
    const std::string pc = pcCards();
    EXPECT_NE(pc.find("EMAIL:maja@example.org"), std::string::npos) << pc;
}

TEST_P(WholeRun, ASlowRunCarriesAFieldAddedAndANoteShortenedOnThePhone)
{
    ASSERT_NO_FATAL_FAILURE(syncACardWithANote());
    editThePhonesContact([](virtualphone::Contact& contact) {
        contact.add(phone::field::kJobTitle, u"Engineer"_qs);
        for (auto& field : contact.fields) {
            if (field.subType == phone::field::kNotes)
                field.value = u"Written"_qs;
        }
    });
    loseTheAnchor();
    ASSERT_EQ(run().results, kSucceeded);
    const char* const expected = R"({"Maja Lindqvist":{"note":"Written","title":"Engineer"}})";
    EXPECT_EQ(QJsonDocument(readPcCards(kReadNotes).object())
                  .toJson(QJsonDocument::Compact)
                  .toStdString(),
              expected);
    EXPECT_EQ(QJsonDocument(phoneNotes()).toJson(QJsonDocument::Compact).toStdString(), expected);
}

TEST_P(WholeRun, ASlowRunCarriesAFieldRemovedOnThePhone)
{
    ASSERT_NO_FATAL_FAILURE(syncACardWithANote());
    editThePhonesContact([](virtualphone::Contact& contact) {
        std::erase_if(contact.fields, [](const virtualphone::Field& field) {
            return field.subType == phone::field::kNotes;
        });
    });
    ASSERT_EQ(phoneNotes()[u"Maja Lindqvist"_qs].toObject(), QJsonObject());
    loseTheAnchor();
    ASSERT_EQ(run().results, kSucceeded);
    const std::string pc = pcCards();
    EXPECT_EQ(pc.find("NOTE"), std::string::npos) << pc;
    EXPECT_NE(pc.find("+15557000001"), std::string::npos) << pc;
    EXPECT_EQ(phoneNumbers(), "Maja Lindqvist +15557000001");
}

TEST_P(WholeRun, AWrongPasswordFailsTheTaskChangesNothingAndIsLoggedNowhere)
{
    m_phone.seed(2);
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}}};
    platform::Registry::user().setNumber(u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs,
                                         u"LoggingLevel"_qs, 0xF000);
    ASSERT_TRUE(smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
        syncml.SetAuthUserName(u"ann"_qs);
        syncml.SetAuthPassword(u"S3cretWord"_qs);
    }));
    m_phone.set({u"syncml"_qs, u"login"_qs, u"ann:Wr0ngWord"_qs});
    const QStringList phoneBefore = phoneNames();

    const TaskRun refused = run();
    ASSERT_EQ(refused.results.size(), 2u);
    EXPECT_LT(refused.results[0], 0);
    EXPECT_EQ(refused.results[1], refused.results[0]);
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), 0);
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), 1u);
    EXPECT_EQ(phoneNames(), phoneBefore);

    ASSERT_FALSE(m_sink->log.empty()) << "the packages are logged at this level";
    EXPECT_TRUE(std::any_of(m_sink->log.begin(), m_sink->log.end(),
                            [](const support::LogRecord& record) {
                                return record.title.startsWith(u"Incoming - Package");
                            }))
        << "the phone's messages are logged as well as ours";
    const QStringList secrets = {u"S3cretWord"_qs, u"Wr0ngWord"_qs,
                                 QString::fromLatin1(QByteArray("ann:Wr0ngWord").toBase64()),
                                 QString::fromLatin1(QByteArray("ann:S3cretWord").toBase64())};
    for (const support::LogRecord& record : m_sink->log) {
        for (const QString& secret : secrets) {
            EXPECT_FALSE(record.title.contains(secret) || record.text.contains(secret)
                         || record.text2.contains(secret))
                << secret.toStdString() << " in " << record.title.toStdString();
        }
    }
}

TEST_P(WholeRun, AStoreThatCannotBeReadFailsTheRunAndNeverReadsAsEmpty)
{
    m_phone.seed(3);
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}}};
    ASSERT_EQ(run().results, kSucceeded);
    const QStringList both = phoneNames();
    ASSERT_EQ(both.size(), 4);

    engine(u"MEMB"_qs).answers[u"ReadSource"_qs] = std::int32_t(0x80004005);
    const TaskRun pcUnreadable = run();
    ASSERT_EQ(pcUnreadable.results.size(), 2u);
    EXPECT_LT(pcUnreadable.results[0], 0);
    EXPECT_EQ(phoneNames(), both) << "the phone lost nothing to a PC store read as empty";
    engine(u"MEMB"_qs).answers.clear();

    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    m_phone.fault({u"busy"_qs});
    const TaskRun phoneUnreadable = run();
    m_phone.clearFaults();
    ASSERT_EQ(phoneUnreadable.results.size(), 2u);
    EXPECT_LT(phoneUnreadable.results[0], 0);
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
    EXPECT_EQ(pcNames(), both) << "the PC lost nothing to a phone read as empty";

    ASSERT_EQ(run().results, kSucceeded);
    EXPECT_EQ(phoneNames(), both);
    EXPECT_EQ(pcNames(), both);
}

TEST_P(WholeRun, SourceEventsThatAnotherProgramHoldsSetLetThePhoneSideReadOnlyWhatThePhoneSent)
{
    // Another of the user's programs holds the events that tell the phone's side when the
    // phone's changes and answers are in, set; so would one killed while a third held them.
    platform::NamedEvent read(u"Kavrel.Quenlo.SyncML.ReadSource2.Event"_qs);
    platform::NamedEvent answered(u"Kavrel.Quenlo.SyncML.UpdateSource2.Event"_qs);
    read.set();
    answered.set();
    m_phone.seed(3);
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}}};

    ASSERT_EQ(run().results, kSucceeded);
    const QStringList both = phoneNames();
    EXPECT_EQ(both.size(), 4);
    EXPECT_EQ(pcNames(), both) << pcNames().join(u", "_qs).toStdString();
}

/// The warnings of the run's log, each as "title: text".
QStringList warningsOf(const support::RecordingSink& sink)
{
    QStringList warnings;
    for (const support::LogRecord& record : sink.log) {
        if (record.type == kLogWrn)
            warnings << record.title + u": "_qs + record.text;
    }
    return warnings;
}

TEST_P(WholeRun, APcStoreOnAFullDiskFailsTheRunWithOneWarningThatNamesIt)
{
    // The phone takes the package that ends the session, or will not take it, as a phone may
    // once it hears that the run failed. The PC's store is written before the session's end goes
    // to the phone.
    struct Case
    {
        bool phoneEndsAtClose;
        const char* trace;
    };
    for (const Case& c :
         {Case{false, "the phone takes the end"}, Case{true, "the phone refuses the end"}}) {
        SCOPED_TRACE(c.trace);
        m_phone.seed(3);
        engine(u"MEMB"_qs).answers[u"WriteSource"_qs] = platform::STG_E_MEDIUMFULL;
        m_sink->log.clear();
        const TaskRun full = run(-1, c.phoneEndsAtClose);
        ASSERT_EQ(full.results.size(), 2u);
        EXPECT_LT(full.results[0], 0);

        // The store's full disk is named, this time by the synchronizer, with the item that it
        // could not write below the title; one fault is one warning, with nothing about the
        // phone, which was there all along.
        const QStringList warnings = warningsOf(*m_sink.get());
        ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
        EXPECT_TRUE(QRegularExpression(u"^Synchronisation error\n\\w[^\n]*: MEMB failed while "
                                       u"writing: the disk is full\\.$"_qs)
                        .match(warnings.first())
                        .hasMatch())
            << warnings.first().toStdString();
    }
}

TEST_P(WholeRun, ARunThatFailsWithoutANameIsToldAsNotFinished)
{
    // A synchronizer that cannot be made says nothing of itself.
    m_phone.seed(1);
    const platform::Registry user = platform::Registry::user();
    const QString progId = u"Software\\Classes\\Kavrel.Quenlo.Synch.ISynch2"_qs;
    user.setValue(progId + u"\\CLSID"_qs, {}, u"{5D1E0B7A-0000-4000-8000-00000000DEAD}"_qs);
    m_sink->log.clear();
    const TaskRun failed = run();
    user.removeKey(progId);

    ASSERT_EQ(failed.results.size(), 2u);
    EXPECT_LT(failed.results[0], 0);
    EXPECT_EQ(warningsOf(*m_sink.get()),
              QStringList{u"Synchronisation error: The synchronisation did not finish."_qs});
}

TEST_P(WholeRun, APhoneUnpluggedWhileTheSynchronizerIsAtWorkIsTheFailureThatTheRunTellsFirst)
{
    syncOnceAndEdit();
    smlservertest::AgentTransport transport(m_phone.wideSerial(), GetParam().version,
                                            GetParam().wbxml);
    // The phone goes as the PC's store takes the phone's changes, with the PC's own still to go.
    std::atomic<bool> unplugged = false;
    engine(u"MEMB"_qs).onCall = [&](const synchtest::EngineCall& call) {
        if (call.member == u"WriteSource" && !unplugged.exchange(true))
            transport.loseTheLink();
    };
    m_sink->log.clear();
    const smlservertest::TaskResults task =
        smlservertest::runTask(m_profile, transport, m_sink.get());
    engine(u"MEMB"_qs).onCall = {};

    ASSERT_TRUE(unplugged);
    const Results results = task.finishedThenClosedDown();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_LT(results[0], 0);
    const QStringList warnings = warningsOf(*m_sink.get());
    ASSERT_FALSE(warnings.isEmpty());
    EXPECT_EQ(warnings.first().toStdString(), "Synchronisation error: The connection to the "
                                              "phone was lost during the synchronisation.");
    EXPECT_FALSE(warnings.join(u'\n').contains(u"did not finish"_qs))
        << "the loss is why the run did not finish: " << warnings.join(u'\n').toStdString();
}

TEST_P(WholeRun, AFirstPackageThatThePhoneDoesNotTakeFailsTheRunWithAWarningThatSaysSo)
{
    m_phone.seed(1);
    m_sink->log.clear();
    const TaskRun failed = run(0);

    ASSERT_EQ(failed.results.size(), 2u);
    EXPECT_LT(failed.results[0], 0);
    EXPECT_TRUE(failed.sent.empty());
    EXPECT_EQ(warningsOf(*m_sink.get()),
              QStringList{u"The connection to the phone could not be made: The phone could not be "
                          "reached."_qs});
}

TEST_P(WholeRun, ARefreshFromThePhoneIsRefusedNamingTheStoreAndWhatToDoAndChangesNeitherSide)
{
    m_phone.seed(2);
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}}};
    ASSERT_EQ(run().results, kSucceeded);
    // An administrator's direction from the phone, set over the user's choice to replace the
    // phone's data: the server asks the phone for a refresh of its own data, which it then
    // cannot take. Each side gains a contact meanwhile.
    constexpr std::uint16_t kRefreshFromThePhone = 0x111;
    writeProfile([](syncmodel::CSynchSetup& setup) {
        setup.SetDataSynchMode(syncmodel::kContacts, kRefreshFromThePhone);
    });
    onPhone([](virtualphone::ItemStore&, virtualphone::Editor& editor) {
        return bool(editor.add(contact(u"Phoneadded"_qs, u"Person"_qs)));
    });
    engine(u"MEMB"_qs).store.emplace(u"b9"_qs, QStringList{u"N:Pcadded;Person"_qs});
    const QStringList phoneBefore = phoneNames();
    const QStringList pcBefore = pcNames();
    m_sink->log.clear();
    m_sink->reports.clear();

    const TaskRun refused = run();
    EXPECT_EQ(smlservertest::alertCodes(refused.received), QStringList{u"203"_qs});
    ASSERT_EQ(refused.results.size(), 2u);
    EXPECT_LT(refused.results[0], 0);
    const QStringList warnings = warningsOf(*m_sink.get());
    ASSERT_FALSE(warnings.isEmpty());
    EXPECT_EQ(warnings.front(),
              u"Synchronisation error: The phone asked to replace the PC's Contacts with its own, "
              u"which this PC does not take, so nothing was synchronised. The direction that the "
              u"administrator set for Contacts asks for it: ask the administrator for another "
              u"direction."_qs);
    // It fails again as long as the direction stays: no line may ask the user to try again, and
    // no box stops the run to say less.
    EXPECT_TRUE(warnings.filter(u"again"_qs).isEmpty()) << warnings.join(u" / "_qs).toStdString();
    EXPECT_TRUE(m_sink->reports.isEmpty()) << m_sink->reports.join(u" / "_qs).toStdString();
    EXPECT_EQ(phoneNames(), phoneBefore);
    EXPECT_EQ(pcNames(), pcBefore);
}

/// Deletions beyond the threshold, whose question gets `answer`: the run is told as a stop and
/// deletes nothing, and the next run asks again.
void WholeRun::cancelTheQuestionAboutManyDeletions(std::int32_t answer)
{
    m_phone.seed(3);
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}},
                                {u"b2"_qs, {u"N:Okafor;Chidi"_qs, u"TEL;HOME:+15557000002"_qs}}};
    ASSERT_EQ(run().results, kSucceeded);
    const QStringList both = phoneNames();
    ASSERT_EQ(both.size(), 5);
    writeProfile([](syncmodel::CSynchSetup& setup) { setup.SetDeleteThreshold(1); });
    engine(u"MEMB"_qs).store.erase(u"b1"_qs);
    engine(u"MEMB"_qs).store.erase(u"b2"_qs);
    m_sink->choices = {answer};
    m_sink->log.clear();

    const TaskRun cancelled = run();
    EXPECT_EQ(m_sink->count(u"Query"_qs), 1);
    ASSERT_EQ(cancelled.results.size(), 2u);
    // The task ends as cancelled, which the window tells as a stop, not as a failure.
    EXPECT_EQ(cancelled.results[0], std::int64_t(syncmodel::kCancelledByUser));
    const QStringList warnings = warningsOf(*m_sink.get());
    EXPECT_EQ(warnings,
              QStringList{u"Synchronisation error: The synchronisation was stopped before "
                          u"it was complete."_qs})
        << warnings.join(u" / "_qs).toStdString();
    EXPECT_EQ(phoneNames(), both) << "the phone lost the contacts of a cancelled question";

    // The next run asks again; its first choice takes the contacts back to the PC.
    m_sink->choices = {(1 << 16) | 1};
    const int asked = m_sink->count(u"Query"_qs);
    ASSERT_EQ(run().results, kSucceeded);
    EXPECT_EQ(m_sink->count(u"Query"_qs), asked + 1);
    EXPECT_EQ(phoneNames(), both);
    EXPECT_EQ(pcNames(), both);
}

TEST_P(WholeRun, ACancelAtTheQuestionAboutManyDeletionsIsToldAsAStopAndDeletesNothing)
{
    // The third choice: cancel the synchronisation.
    cancelTheQuestionAboutManyDeletions((1 << 16) | 3);
}

TEST_P(WholeRun, TheQuestionAboutManyDeletionsClosedWithoutAChoiceIsACancel)
{
    cancelTheQuestionAboutManyDeletions(0);
}

TEST_P(WholeRun, APhoneThatRefusesTheEndOfAGoodRunIsToldAsThePhonesFault)
{
    m_phone.seed(3);
    m_sink->log.clear();
    const TaskRun refused = run(-1, true);
    ASSERT_EQ(refused.results.size(), 2u);
    EXPECT_LT(refused.results[0], 0);

    QStringList warnings;
    for (const support::LogRecord& record : m_sink->log) {
        if (record.type == kLogWrn)
            warnings << record.title + u": "_qs + record.text;
    }
    for (const QString& told : {u"The session with the phone failed: The connection to the phone "
                                u"was lost."_qs,
                                u"Synchronisation error: The phone could not be reached."_qs})
        EXPECT_TRUE(warnings.contains(told)) << warnings.join(u" / "_qs).toStdString();
}

/// The phone refuses the package that ends the session, as a link lost as it goes: it holds the
/// anchors of the last good run, and the PC those of the run too, with the earlier ones beside
/// them. The next run is a two-way one that carries what was deleted since, and the PC's contact
/// of the cut run stays one.
TEST_P(WholeRun, AfterTheEndingPackageWasLostADeletionOnThePhoneReachesThePcInATwoWayRun)
{
    m_phone.seed(3);
    ASSERT_EQ(run().results, kSucceeded);
    engine(u"MEMB"_qs)
        .store.emplace(u"b9"_qs, QStringList{u"N:Pcadded;Person"_qs, u"TEL;CELL:+15557000009"_qs});
    const TaskRun cut = run(-1, true);
    ASSERT_EQ(cut.results.size(), 2u);
    EXPECT_LT(cut.results.front(), 0);
    const QStringList cutBoth = phoneNames();
    ASSERT_EQ(cutBoth.size(), 4) << cutBoth.join(u", ").toStdString();

    const QString deleted = deleteAContactOnThePhone();
    const TaskRun next = run();
    ASSERT_EQ(next.results, kSucceeded);
    EXPECT_FALSE(smlservertest::messagesAsXml(next.sent).contains("<Data>508</Data>"));
    const QStringList both = phoneNames();
    EXPECT_EQ(pcNames(), both);
    EXPECT_EQ(both.size(), 3) << both.join(u", ").toStdString();
    EXPECT_FALSE(both.contains(deleted)) << deleted.toStdString();
    EXPECT_EQ(both.count(u"Person Pcadded"_qs), 1) << both.join(u", ").toStdString();
}

/// A phone put back from a backup made before a run that ended well offers the anchor before
/// that run's: the server answers 508 and the run starts afresh, so that what that run sent the
/// phone comes to it again.
TEST_P(WholeRun, APhonePutBackFromABackupBeforeAGoodRunStartsAfreshAndGetsWhatThatRunSent)
{
    m_phone.seed(3);
    ASSERT_EQ(run().results, kSucceeded);
    const QString folder = virtualphone::phoneFolder(m_phone.serial());
    std::map<QString, QByteArray> backup;
    for (const QString& name : QDir(folder).entryList({u"*.db"_qs}, QDir::Files))
        backup[name] = support::readFile(folder + u'/' + name);
    ASSERT_FALSE(backup.empty());

    engine(u"MEMB"_qs)
        .store.emplace(u"b9"_qs, QStringList{u"N:Pcadded;Person"_qs, u"TEL;CELL:+15557000009"_qs});
    ASSERT_EQ(run().results, kSucceeded);
    ASSERT_TRUE(phoneNames().contains(u"Person Pcadded"_qs));

    m_phone.unplug();
    for (const auto& [name, bytes] : backup) {
        QFile::remove(folder + u'/' + name + u"-wal"_qs);
        QFile::remove(folder + u'/' + name + u"-shm"_qs);
        support::writeFile(folder + u'/' + name, bytes);
    }
    m_phone.plug();
    m_phone.select();
    ASSERT_FALSE(phoneNames().contains(u"Person Pcadded"_qs));

    const TaskRun restored = run();
    ASSERT_EQ(restored.results, kSucceeded);
    EXPECT_TRUE(smlservertest::messagesAsXml(restored.sent).contains("<Data>508</Data>"));
    const QStringList both = phoneNames();
    EXPECT_EQ(both.count(u"Person Pcadded"_qs), 1) << both.join(u", ").toStdString();
    EXPECT_EQ(pcNames(), both);
}

/// Three cards of the PC for the phone: one with fields that the phone has no place for, among
/// them the office of a position, one that it holds whole and one that only loses its role.
void WholeRun::giveThePcCardsThatThePhoneHoldsInPart()
{
    auto& pc = engine(u"MEMB"_qs).store;
    pc[u"b1"_qs] = {u"N:Lindqvist;Maja"_qs,
                    u"ROLE:Optician"_qs,
                    u"X-CUSTOM:one"_qs,
                    u"GEO:52.2;0.1"_qs,
                    u"X-CUSTOM:two"_qs,
                    u"TEL;CELL:+15557000001"_qs,
                    u"X-VOSSA-LOCATION:Room 4.12"_qs};
    pc[u"b2"_qs] = {u"N:Berg;Ola"_qs, u"TEL;CELL:+15557000002"_qs};
    pc[u"b3"_qs] = {u"N:Holm;Eva"_qs, u"ROLE:Lens grinder"_qs};
}

TEST_P(WholeRun, EachCardThatThePhoneHoldsInPartNamesWhatThePhoneLeavesOut)
{
    giveThePcCardsThatThePhoneHoldsInPart();
    m_sink->log.clear();
    ASSERT_EQ(run().results, kSucceeded);
    EXPECT_EQ(fieldsNotHeldOf(*m_sink.get()),
              QStringList({u"The phone has no place for these fields of the contact, which the PC "
                           u"keeps: ROLE, X-CUSTOM (2), GEO, X-VOSSA-LOCATION."_qs,
                           u"The phone has no place for these fields of the contact, which the PC "
                           u"keeps: ROLE."_qs}))
        << "one warning for each card that lost a field";
    EXPECT_EQ(phoneNumbers(), "Eva Holm ; Maja Lindqvist +15557000001; Ola Berg +15557000002");
    EXPECT_FALSE(warningsOf(*m_sink.get()).join(u' ').contains(u"does not say"_qs));
}

TEST_P(WholeRun, APhoneThatDeclaresNothingIsNamedOnceAsOneThatMayLeaveAnyFieldOut)
{
    m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"off"_qs});
    giveThePcCardsThatThePhoneHoldsInPart();
    m_sink->log.clear();
    ASSERT_EQ(run().results, kSucceeded);
    EXPECT_TRUE(fieldsNotHeldOf(*m_sink.get()).isEmpty());
    EXPECT_EQ(warningsOf(*m_sink.get())
                  .filter(u"The phone does not say which fields it keeps: The phone did not tell "
                          u"the PC which fields of its contacts and calendar entries it keeps"_qs)
                  .size(),
              1)
        << warningsOf(*m_sink.get()).join(u" / "_qs).toStdString();
}

/// A card named `name` with a photo of `bytes` bytes.
QByteArray photoCard(int seed, const char* name, int bytes)
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN:" + QByteArray(name)
           + "\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG:" + photoBytes(seed, bytes).toBase64()
           + "\r\nEND:VCARD\r\n";
}

TEST_P(WholeRun, APhoneRecordThatAMessageHoldsWholeReachesThePcWholeThoughLargerThanItsPieces)
{
    // The PC takes pieces of items up to 64 KB, and messages of 1 MB, which hold this card
    // whole.
    constexpr int kPhotoBytes = 300 * 1024;
    m_phone.importData(u"vcf"_qs, photoCard(1, "Picture;Paula", kPhotoBytes));
    m_sink->log.clear();
    const TaskRun first = run();
    ASSERT_EQ(first.results, kSucceeded);
    EXPECT_EQ(pcPhotos(), (QJsonObject{{u"Paula Picture"_qs, sha1(photoBytes(1, kPhotoBytes))}}));
    EXPECT_FALSE(smlservertest::messagesAsXml(first.received).contains("<MoreData"))
        << "the card came whole";
    EXPECT_TRUE(warningsOf(*m_sink.get()).filter(u"Records left on the phone"_qs).isEmpty())
        << warningsOf(*m_sink.get()).join(u" / "_qs).toStdString();

    // Its edit on the phone crosses as the card did, now that the PC has told its limit.
    const QJsonArray contacts = m_phone.dump(u"contacts"_qs);
    ASSERT_EQ(contacts.size(), 1);
    const QString edited =
        support::writeFile(support::scratchPath(u"edited.vcf"_qs),
                           photoCard(1, "Picture;Paula", kPhotoBytes)
                               .replace("END:VCARD", "TEL;CELL:+15550001\r\nEND:VCARD"));
    m_phone.run(u"edit"_qs, {contacts[0][u"uid"].toString(), edited});
    m_sink->log.clear();
    ASSERT_EQ(run().results, kSucceeded);
    ASSERT_EQ(engine(u"MEMB"_qs).store.size(), 1u);
    EXPECT_TRUE(engine(u"MEMB"_qs).store.begin()->second.join(u'\n').contains(u"+15550001"_qs));
    EXPECT_EQ(pcPhotos(), (QJsonObject{{u"Paula Picture"_qs, sha1(photoBytes(1, kPhotoBytes))}}));
    EXPECT_TRUE(warningsOf(*m_sink.get()).filter(u"Records left on the phone"_qs).isEmpty())
        << warningsOf(*m_sink.get()).join(u" / "_qs).toStdString();
}

TEST_P(WholeRun, APhoneRecordLargerThanThePcTakesIsNamedAndNoPieceOfItIsKept)
{
    // The phone takes items of 64 KB, and so does the PC for it: a 900 KB photo, which no
    // message of 1 MB holds whole, cannot cross in pieces.
    constexpr int kPhotoBytes = 900 * 1024;
    m_phone.importData(u"vcf"_qs, photoCard(1, "Picture;Paula", kPhotoBytes));
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Small;Sam\r\nEND:VCARD\r\n");
    m_sink->log.clear();
    const TaskRun first = run();
    ASSERT_EQ(first.results, kSucceeded);
    EXPECT_EQ(pcNames(), QStringList{u"Sam Small"_qs}) << "no piece of the photo card was kept";
    const QStringList firstWarnings = warningsOf(*m_sink.get());
    EXPECT_EQ(firstWarnings
                  .filter(u"Records left on the phone: The phone's record \"Paula Picture\" of "
                          u"Contacts has "_qs)
                  .size(),
              1)
        << firstWarnings.join(u" / "_qs).toStdString();
    EXPECT_LT(first.received.size(), 10) << "the phone stopped sending the refused photo";

    // Now the PC has told its limit, and the phone holds back the next one, and the first, which
    // it offers again in each session.
    m_phone.importData(u"vcf"_qs, photoCard(2, "Picture;Peter", kPhotoBytes));
    m_sink->log.clear();
    const TaskRun second = run();
    ASSERT_EQ(second.results, kSucceeded);
    EXPECT_EQ(pcNames(), QStringList{u"Sam Small"_qs});
    // Both dialects announce how many changes the phone has, so that the PC learns of the others.
    EXPECT_TRUE(warningsOf(*m_sink.get())
                    .contains(u"Records left on the phone: Changes of Contacts that the "
                              u"phone announced: 2; changes that it sent: 0. The rest stay on "
                              u"the phone. A phone holds back a record that is larger than the "
                              u"PC takes (65536 bytes)."_qs))
        << warningsOf(*m_sink.get()).join(u" / "_qs).toStdString();
}

TEST_P(WholeRun, AnEntryThatThePhoneRefusesIsNamedAndGoesInTheNextRunThatItTakes)
{
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}}};
    ASSERT_EQ(run().results, kSucceeded);
    ASSERT_EQ(phoneNames(), QStringList{u"Maja Lindqvist"_qs});

    // A full phone answers the PC's new entry and its change with refusals, which file nothing
    // as done.
    auto& pc = engine(u"MEMB"_qs).store;
    pc[u"b1"_qs] = QStringList{u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000011"_qs};
    pc[u"b2"_qs] = QStringList{u"N:Okafor;Chidi"_qs, u"TEL;HOME:+15557000002"_qs};
    m_phone.set({u"syncml"_qs, u"device-full"_qs, u"on"_qs});
    m_sink->log.clear();
    EXPECT_NE(run().results, kSucceeded) << "a run that left entries behind is not complete";
    EXPECT_EQ(phoneNumbers(), "Maja Lindqvist +15557000001");
    for (const QString& name : {u"Okafor"_qs, u"+15557000011"_qs}) {
        const bool isNamed =
            std::ranges::any_of(m_sink->log, [&](const support::LogRecord& record) {
                return record.text.contains(name);
            });
        EXPECT_TRUE(isNamed) << name.toStdString();
    }

    m_phone.set({u"syncml"_qs, u"device-full"_qs, u"off"_qs});
    const std::string both = "Chidi Okafor +15557000002; Maja Lindqvist +15557000011";
    for (int runs = 0; runs < 2; ++runs) {
        ASSERT_EQ(run().results, kSucceeded);
        EXPECT_EQ(phoneNumbers(), both);
        EXPECT_EQ(pcNames(), phoneNames());
    }
}

TEST_P(WholeRun, AFileOfKeptIdsThatCannotBeReadIsAWarningThatNamesItAndGoesAfterAGoodRun)
{
    m_phone.seed(2);
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}}};
    const QString kept = m_profile + u".pairs"_qs;
    support::writeFile(kept, "\x01\x02 not what the server writes");
    m_sink->log.clear();
    ASSERT_EQ(run().results, kSucceeded);

    const QString named = u"Phone's ids of a synchronisation cut short: "_qs
                          + QFileInfo(kept).fileName()
                          + u" could not be read: the file is damaged. Records that went to the "
                            u"phone in a synchronisation cut short may now be held twice on both "
                            u"sides; delete the second copies."_qs;
    const QStringList warnings = warningsOf(*m_sink.get());
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u" / "_qs).toStdString();
    EXPECT_EQ(warnings[0], named);
    EXPECT_EQ(pcNames(), phoneNames());
    EXPECT_EQ(phoneNames().size(), 3);
    EXPECT_FALSE(QFileInfo::exists(kept)) << "the run ended well: what the file held can no "
                                             "longer help";

    m_sink->log.clear();
    ASSERT_EQ(run().results, kSucceeded);
    EXPECT_TRUE(warningsOf(*m_sink.get()).isEmpty());
}

TEST_P(WholeRun, IdsKeptForAnEarlierPartnershipAtTheSamePlaceAreDroppedWithALogLine)
{
    // The phone's ids of a session of another profile, cut short after its Map: its anchor
    // was one that this profile never held.
    m_phone.seed(1);
    ASSERT_EQ(run().results, kSucceeded);
    const QString kept = m_profile + u".pairs"_qs;
    support::writeFile(kept, R"({"./Contacts":{"anchors":["19990101T000000Z"],)"
                             R"("pairs":{"./1":"9000","./2":"9001"}}})");
    m_sink->log.clear();
    ASSERT_EQ(run().results, kSucceeded);

    const bool named = std::ranges::any_of(m_sink->log, [&](const support::LogRecord& record) {
        return record.type == kLogInf
               && record.text
                      == QFileInfo(kept).fileName()
                             + u" held the phone's ids of 2 records of the phone's ./Contacts "
                               u"for an earlier partnership with this phone; they were "
                               u"dropped."_qs;
    });
    EXPECT_TRUE(named);
    EXPECT_TRUE(warningsOf(*m_sink.get()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(kept));
}

/// The PC's store refuses every change in the next run, as a folder that may not be changed
/// does: the run fails, and the run after it is a two-way one.
TEST_P(WholeRun, ADeletionThatThePcStoreRefusesWaitsForTheNextRunAndDeletesNothingElse)
{
    m_phone.seed(3);
    ASSERT_EQ(run().results, kSucceeded);
    const QStringList both = phoneNames();
    ASSERT_EQ(both.size(), 3);
    const QString deleted = deleteAContactOnThePhone();
    const QStringList kept = phoneNames();
    ASSERT_EQ(kept.size(), 2);

    runRefusedByThePc();
    EXPECT_EQ(pcNames(), both);
    EXPECT_EQ(phoneNames(), kept);

    const TaskRun next = run();
    ASSERT_EQ(next.results, kSucceeded);
    EXPECT_FALSE(smlservertest::messagesAsXml(next.sent).contains("<Data>508</Data>"));
    EXPECT_EQ(phoneNames(), kept);
    EXPECT_EQ(pcNames(), kept) << deleted.toStdString();
}

/// The PC's changes wait behind the phone's, which the PC's store refuses: none goes to the phone
/// in the failed run, and the next run carries both sides' changes once.
TEST_P(WholeRun, ADeletionThatThePcStoreRefusesBesideThePcsOwnChangesReachesThePcNextRun)
{
    m_phone.seed(3);
    ASSERT_EQ(run().results, kSucceeded);
    const QString deleted = deleteAContactOnThePhone();
    auto& pc = engine(u"MEMB"_qs).store;
    pc.emplace(u"b9"_qs, QStringList{u"N:Pcadded;Person"_qs, u"TEL;CELL:+15557000009"_qs});
    const QStringList pcBefore = pcNames();
    const QStringList phoneBefore = phoneNames();
    ASSERT_EQ(phoneBefore.size(), 2);

    runRefusedByThePc();
    EXPECT_EQ(pcNames(), pcBefore);
    EXPECT_EQ(phoneNames(), phoneBefore);

    const TaskRun next = run();
    ASSERT_EQ(next.results, kSucceeded);
    EXPECT_EQ(smlservertest::alertCodes(next.received), QStringList{u"200"_qs}) << "a two-way run";
    const QStringList both = phoneNames();
    EXPECT_EQ(pcNames(), both);
    EXPECT_EQ(both.size(), 3) << both.join(u", ").toStdString();
    EXPECT_FALSE(both.contains(deleted)) << deleted.toStdString();
    EXPECT_EQ(both.count(u"Person Pcadded"_qs), 1) << both.join(u", ").toStdString();
}

TEST_P(WholeRun, AChangeThatThePcStoreRefusesReachesItInTheNextRun)
{
    engine(u"MEMB"_qs).store = {{u"b1"_qs, {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs}}};
    ASSERT_EQ(run().results, kSucceeded);
    ASSERT_EQ(phoneNumbers(), "Maja Lindqvist +15557000001");
    changeTheNumberOnThePhone(u"+15557000002"_qs);

    runRefusedByThePc();
    EXPECT_NE(pcCards().find("+15557000001"), std::string::npos) << pcCards();

    const TaskRun next = run();
    ASSERT_EQ(next.results, kSucceeded);
    EXPECT_FALSE(smlservertest::messagesAsXml(next.sent).contains("<Data>508</Data>"));
    EXPECT_EQ(phoneNumbers(), "Maja Lindqvist +15557000002");
    const std::string pc = pcCards();
    EXPECT_NE(pc.find("+15557000002"), std::string::npos) << pc;
    EXPECT_EQ(pc.find("+15557000001"), std::string::npos) << pc;
}

/// The direction page's code for a partnership that carries only the PC's changes to the phone.
constexpr std::uint16_t kFromThePcOnly = 2;

/// A partnership that carries only the PC's changes leaves a contact that the phone's user deleted
/// on the PC; set back to both ways, the next run takes the deletion back, since the PC still
/// holds the contact, and both sides hold the same contacts again.
TEST_P(WholeRun, ADeletionOnThePhoneThatAOneWayRunIgnoredIsUndoneWhenBothWaysAgain)
{
    m_phone.seed(3);
    ASSERT_EQ(run().results, kSucceeded);
    const QStringList synced = phoneNames();
    ASSERT_EQ(synced.size(), 3);
    ASSERT_EQ(pcNames(), synced);

    writeProfile([](syncmodel::CSynchSetup& setup) { setup.SetAllDataSynchModes(kFromThePcOnly); });
    const QString deleted = deleteAContactOnThePhone();
    ASSERT_EQ(run().results, kSucceeded);
    EXPECT_EQ(pcNames(), synced) << "a run from the PC only took the phone's deletion";
    EXPECT_FALSE(phoneNames().contains(deleted));

    writeProfile([](syncmodel::CSynchSetup& setup) { setup.SetAllDataSynchModes(0); });
    ASSERT_EQ(run().results, kSucceeded);
    EXPECT_EQ(phoneNames(), synced) << deleted.toStdString() << " did not go back to the phone";
    EXPECT_EQ(pcNames(), synced);
}

/// A PC user's edit of a card whose numbers the PC types as numbers for the voice reaches the
/// phone with each number once, which the phone gave back without that token: after a run that
/// ended well, and after one cut short once the phone had taken the cards, whose ids it tells
/// the PC again.
TEST_P(WholeRun, APcEditOfACardWithVoiceNumbersGivesThePhoneEachNumberOnce)
{
    const struct
    {
        const char* name;
        int delivered;
    } cases[] = {{"after a run that ended well", -1}, {"after a run cut short", 3}};
    const std::string numbers = "Tia Twice +15557000041,+15557000042; Val Voice "
                                "+15557000011,+15557000012; Wil Work +15557000031";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        onPhone([](virtualphone::ItemStore& store, virtualphone::Editor& editor) {
            for (const virtualphone::Item& item : store.all(virtualphone::Kind::Contact)) {
                if (!editor.remove(item.place.number, virtualphone::Kind::Contact))
                    return false;
            }
            return true;
        });
        engine(u"MEMB"_qs).store.clear();
        ASSERT_EQ(run().results, kSucceeded);
        engine(u"MEMB"_qs).store = {
            {u"v1"_qs,
             {u"N:Voice;Val"_qs, u"TEL;VOICE:+15557000011"_qs, u"TEL;CELL:+15557000012"_qs}},
            {u"v2"_qs, {u"N:Work;Wil"_qs, u"TEL;WORK;VOICE:+15557000031"_qs}},
            {u"v3"_qs,
             {u"N:Twice;Tia"_qs, u"TEL;VOICE:+15557000041"_qs, u"TEL;VOICE:+15557000042"_qs}}};
        const TaskRun first = run(c.delivered);
        ASSERT_EQ(first.results[0] == 0, c.delivered < 0);
        ASSERT_EQ(phoneNumbers(), numbers);

        for (auto& [uid, lines] : engine(u"MEMB"_qs).store)
            lines << u"NOTE:Changed on the PC"_qs;
        ASSERT_EQ(run().results, kSucceeded);
        EXPECT_EQ(phoneNumbers(), numbers);
        for (const QJsonValue contact : m_phone.dump(u"contacts"_qs))
            EXPECT_TRUE(QJsonDocument(contact.toObject()).toJson().contains("Changed on the PC"))
                << QJsonDocument(contact.toObject()).toJson().toStdString();
    }
}

/// A card that the PC's user shortened while the phone's user deleted it goes back to the phone
/// as the PC holds it, without a line for each field that the PC's user removed.
TEST_P(WholeRun, ACardThatThePhoneGetsAgainCarriesNoLineForAFieldRemovedOnThePc)
{
    engine(u"MEMB"_qs).store = {
        {u"w1"_qs,
         {u"N:Other;Olga"_qs, u"TEL;CELL:+15557000022"_qs, u"TEL;CAR:+15557000023"_qs,
          u"NOTE:A note"_qs, u"TITLE:Head"_qs}}};
    ASSERT_EQ(run().results, kSucceeded);
    engine(u"MEMB"_qs).store[u"w1"_qs] = {u"N:Other;Olga"_qs, u"TEL;CELL:+15557000022"_qs};
    onPhone([](virtualphone::ItemStore& store, virtualphone::Editor& editor) {
        const std::vector<virtualphone::Item> items = store.all(virtualphone::Kind::Contact);
        return items.size() == 1
               && bool(editor.remove(items[0].place.number, virtualphone::Kind::Contact));
    });

    const TaskRun again = run();
    ASSERT_EQ(again.results, kSucceeded);
    EXPECT_EQ(phoneNumbers(), "Olga Other +15557000022");
    const QByteArray sent = smlservertest::messagesAsXml(again.sent);
    ASSERT_TRUE(sent.contains("<Add>")) << sent.toStdString();
    for (const char* line : {"TEL;CAR:", "NOTE:", "TITLE:"})
        EXPECT_FALSE(sent.contains(line)) << line << " in " << sent.toStdString();
}

/// A PC user's edit of one of a card's numbers of a kind reaches the phone as that number's
/// change alone: a second number added, the second of two removed or changed, the phone holding
/// the numbers for the voice without the token; the numbers that the PC kept stay.
TEST_P(WholeRun, APcEditOfOneOfACardsNumbersOfAKindLeavesThePhoneTheOthers)
{
    engine(u"MEMB"_qs).store = {
        {u"v1"_qs, {u"N:Add;Al"_qs, u"TEL;CELL:+15557000011"_qs}},
        {u"v2"_qs, {u"N:Less;Lou"_qs, u"TEL;CELL:+15557000021"_qs, u"TEL;CELL:+15557000022"_qs}},
        {u"v3"_qs,
         {u"N:Voice;Val"_qs, u"TEL;VOICE:+15557000031"_qs, u"TEL;VOICE:+15557000032"_qs}}};
    ASSERT_EQ(run().results, kSucceeded);
    ASSERT_EQ(phoneNumbers(), "Al Add +15557000011; Lou Less +15557000021,+15557000022; "
                              "Val Voice +15557000031,+15557000032");

    engine(u"MEMB"_qs).store = {
        {u"v1"_qs, {u"N:Add;Al"_qs, u"TEL;CELL:+15557000011"_qs, u"TEL;CELL:+15557000019"_qs}},
        {u"v2"_qs, {u"N:Less;Lou"_qs, u"TEL;CELL:+15557000021"_qs}},
        {u"v3"_qs,
         {u"N:Voice;Val"_qs, u"TEL;VOICE:+15557000031"_qs, u"TEL;VOICE:+15557000039"_qs}}};
    ASSERT_EQ(run().results, kSucceeded);
    const std::string edited = "Al Add +15557000011,+15557000019; Lou Less +15557000021; "
                               "Val Voice +15557000031,+15557000039";
    EXPECT_EQ(phoneNumbers(), edited);
    ASSERT_EQ(run().results, kSucceeded);
    EXPECT_EQ(phoneNumbers(), edited);
    EXPECT_EQ(engine(u"MEMB"_qs).store.at(u"v1"_qs).size(), 3);
    EXPECT_EQ(engine(u"MEMB"_qs).store.at(u"v2"_qs).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Dialects, WholeRun,
                         ::testing::Values(Dialect{0x11, false, "SyncML11Xml"},
                                           Dialect{0x11, true, "SyncML11Wbxml"},
                                           Dialect{0x12, false, "SyncML12Xml"},
                                           Dialect{0x12, true, "SyncML12Wbxml"}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A phone declares how long a value it keeps may be, in the flat list of SyncML 1.1 as in each
/// store's of 1.2.
class DeclaredLengthsRun : public WholeRun
{
};

TEST_P(DeclaredLengthsRun, ACardThatThePhoneKeepsCutShortNamesWhatOnlyThePcKeeps)
{
    // A phone that declares a name of 24 characters and a note of ten, which one card passes
    // and the other fills.
    m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"small"_qs});
    engine(u"MEMB"_qs).store[u"c1"_qs] = {u"N:Lindqvist-Abendroth;Maja-Theodora"_qs,
                                          u"TEL;CELL:+15557000001"_qs,
                                          u"NOTE:Ring before noon please"_qs};
    engine(u"MEMB"_qs).store[u"c2"_qs] = {u"N:Berg;Ola"_qs, u"NOTE:Ring first"_qs};
    m_sink->log.clear();
    ASSERT_EQ(run().results, kSucceeded);
    EXPECT_EQ(fieldsNotHeldOf(*m_sink.get()).join(u" | "_qs).toStdString(),
              "The phone has no place for these fields of the contact, which the PC keeps: N "
              "beyond 24 characters, NOTE beyond 10 characters.")
        << "a note of ten characters is held whole";

    // Over 1.1 the first size that the card's properties declare is the store's, which the
    // profile keeps for the next session; 1.2 declares its sizes for each property alone.
    std::int32_t keptSize = -1;
    ASSERT_TRUE(smlservertest::editSyncMLSettings(m_profile, [&](syncmodel::CSyncMLSetup& setup) {
        keptSize = setup.block().maxContactsSize;
    }));
    EXPECT_EQ(keptSize, GetParam().version == 0x11 ? 24 : 0);
}

TEST_P(DeclaredLengthsRun, APhoneOfSmallLimitsSendsNoFormattedNameAsItDeclaresNone)
{
    m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"small"_qs});
    // The PC user's own display name, and a card new on the phone, which makes a formatted
    // name of every card's name.
    engine(u"MEMB"_qs).store[u"c1"_qs] = {u"N:Berg;Ola"_qs, u"FN:Ola the Builder"_qs,
                                          u"TEL;CELL:+15557000001"_qs};
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Nilsson;Eva\r\n"
                                  "TEL;HOME:+15557000009\r\nEND:VCARD\r\n");
    ASSERT_EQ(run().results, kSucceeded);
    onPhone([](virtualphone::ItemStore& store, virtualphone::Editor& editor) {
        for (virtualphone::Item& item : store.all(virtualphone::Kind::Contact)) {
            auto& contact = std::get<virtualphone::Contact>(item.content);
            for (auto& field : contact.fields) {
                if (field.text() == u"+15557000001")
                    field.value = u"+15557000002"_qs;
            }
            if (!editor.replace(item.place.number, contact, phone::kFolderRoot))
                return false;
        }
        return true;
    });
    const TaskRun edited = run();
    ASSERT_EQ(edited.results, kSucceeded);

    const QByteArray fromPhone = smlservertest::messagesAsXml(edited.received);
    EXPECT_TRUE(fromPhone.contains("+15557000002")) << fromPhone.toStdString();
    EXPECT_FALSE(fromPhone.contains("FN:")) << fromPhone.toStdString();
    const std::string pc = pcCards();
    EXPECT_NE(pc.find("FN:Ola the Builder"), std::string::npos) << pc;
    EXPECT_EQ(pc.find("FN:Eva"), std::string::npos) << pc;
    EXPECT_EQ(pcNames(), (QStringList{u"Eva Nilsson"_qs, u"Ola Berg"_qs}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, DeclaredLengthsRun,
                         ::testing::Values(Dialect{0x11, false, "SyncML11Xml"},
                                           Dialect{0x11, true, "SyncML11Wbxml"},
                                           Dialect{0x12, false, "SyncML12Xml"},
                                           Dialect{0x12, true, "SyncML12Wbxml"}),
                         [](const auto& info) { return std::string(info.param.name); });

/// The PC knows the kinds of value that a property takes from the values that the phone's
/// capabilities give its VALUE parameter.
class DeclaredValueKindsRun : public WholeRun
{
};

TEST_P(DeclaredValueKindsRun, APictureGivenByItsAddressIsNamedAsOneThatOnlyThePcKeeps)
{
    auto& pc = engine(u"MEMB"_qs).store;
    pc[u"p1"_qs] = {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs,
                    u"PHOTO;VALUE=URI:http://example.org/maja.jpg"_qs};
    pc[u"p2"_qs] = {u"N:Berg;Ola"_qs, u"PHOTO;ENCODING=BASE64;TYPE=JPEG:"_qs
                                          + QString::fromLatin1(photoBytes(3, 600).toBase64())};
    m_sink->log.clear();
    ASSERT_EQ(run().results, kSucceeded);
    EXPECT_EQ(fieldsNotHeldOf(*m_sink.get()).join(u" | "_qs).toStdString(),
              "The phone has no place for these fields of the contact, which the PC keeps: "
              "PHOTO;VALUE=URI.")
        << "a picture of its own bytes reaches the phone";
    EXPECT_EQ(phoneNumbers(), "Maja Lindqvist +15557000001; Ola Berg ");
    EXPECT_EQ(phonePhotos().keys(), QStringList{u"Ola Berg"_qs});
}

INSTANTIATE_TEST_SUITE_P(Dialects, DeclaredValueKindsRun,
                         ::testing::Values(Dialect{0x11, false, "SyncML11Xml"},
                                           Dialect{0x11, true, "SyncML11Wbxml"},
                                           Dialect{0x12, false, "SyncML12Xml"},
                                           Dialect{0x12, true, "SyncML12Wbxml"}),
                         [](const auto& info) { return std::string(info.param.name); });

/// The PC knows the kinds of each property that the phone keeps from the values that its
/// capabilities give TYPE, in the flat list of SyncML 1.1 as in each store's of 1.2.
class DeclaredKindsRun : public WholeRun
{
};

TEST_P(DeclaredKindsRun, AKindThatThePhoneDoesNotKeepIsNamedAsOneThatOnlyThePcKeeps)
{
    auto& pc = engine(u"MEMB"_qs).store;
    pc[u"k1"_qs] = {u"N:Lindqvist;Maja"_qs, u"TEL;CELL:+15557000001"_qs,
                    u"TEL;X-MMS:+15557000002"_qs, u"EMAIL;X400:maja@example.org"_qs,
                    u"ADR;POSTAL:;;Box 12;Lund;;22100;Sweden"_qs};
    pc[u"k2"_qs] = {u"N:Berg;Ola"_qs, u"TEL;WORK;FAX:+15557000003"_qs,
                    u"EMAIL;HOME:ola@example.org"_qs};
    pc[u"k3"_qs] = {u"N:Holm;Eva"_qs, u"TEL;HOME;PAGER:+15557000004"_qs,
                    u"EMAIL;TYPE=OTHER:eva@example.org"_qs,
                    u"ADR;TYPE=POSTAL:;;Box 7;Malmo;;21100;Sweden"_qs,
                    u"PHOTO;ENCODING=BASE64;TYPE=TIFF:"_qs
                        + QString::fromLatin1(photoBytes(4, 300).toBase64())};
    m_sink->log.clear();
    ASSERT_EQ(run().results, kSucceeded);
    // The phone keeps each number and address under the kinds that it names.
    EXPECT_EQ(fieldsNotHeldOf(*m_sink.get()).join(u" | "_qs).toStdString(),
              "The phone has no place for these fields of the contact, which the PC keeps: "
              "X-MMS of TEL, X400 of EMAIL, POSTAL of ADR. | The phone has no place for these "
              "fields of the contact, which the PC keeps: HOME of TEL;PAGER, OTHER of EMAIL, "
              "POSTAL of ADR, TIFF of PHOTO.")
        << "kinds that the phone names reach it without a word";
    EXPECT_EQ(phoneNumbers(), "Eva Holm +15557000004; Maja Lindqvist +15557000001,+15557000002; "
                              "Ola Berg +15557000003");
}

INSTANTIATE_TEST_SUITE_P(Dialects, DeclaredKindsRun,
                         ::testing::Values(Dialect{0x11, false, "SyncML11Xml"},
                                           Dialect{0x11, true, "SyncML11Wbxml"},
                                           Dialect{0x12, false, "SyncML12Xml"},
                                           Dialect{0x12, true, "SyncML12Wbxml"}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A phone keeps properties of vCard 3.0 that the settings of SyncML 1.1 have no bit for, and
/// declares them by their names.
class PropertiesOfNoBitRun : public WholeRun
{
};

TEST_P(PropertiesOfNoBitRun, ReachThePhoneThatDeclaresThem)
{
    auto& pc = engine(u"MEMB"_qs).store;
    pc[u"k1"_qs] = {u"N:Lindqvist;Maja"_qs, u"NICKNAME:Majsan"_qs, u"IMPP:xmpp:maja@example.org"_qs,
                    u"TEL;CELL:+15557000001"_qs, u"CATEGORIES:Work"_qs};
    m_sink->log.clear();
    ASSERT_EQ(run().results, kSucceeded);
    // One that the phone does not declare is named, though the settings have no bit for it either.
    EXPECT_EQ(fieldsNotHeldOf(*m_sink.get()).join(u" | "_qs).toStdString(),
              "The phone has no place for these fields of the contact, which the PC keeps: "
              "CATEGORIES.");
    QStringList values;
    for (const QJsonValue contact : m_phone.dump(u"contacts"_qs)) {
        for (const QJsonValue field : contact[u"fields"].toArray())
            values << field[u"value"].toString();
    }
    EXPECT_TRUE(values.contains(u"Majsan"_qs)) << values.join(u" | "_qs).toStdString();
    EXPECT_TRUE(values.contains(u"xmpp:maja@example.org"_qs))
        << values.join(u" | "_qs).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Dialects, PropertiesOfNoBitRun,
                         ::testing::Values(Dialect{0x11, false, "SyncML11Xml"},
                                           Dialect{0x12, false, "SyncML12Xml"}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Runs that cross hundreds of messages, each a round of the engine's 20 ms steps, take half a
/// minute; they are run in the densest encoding only. The other dialects' chunking and small
/// messages are tested by the server's session tests.
class LargeWholeRun : public WholeRun
{
};

TEST_P(LargeWholeRun, FiveHundredEntriesAndTwoLargePhotosCrossBothWaysInSmallMessagesAndChunks)
{
    constexpr int kEachSide = 250;
    constexpr int kLargestMessage = 4096;
    constexpr int kServerTakes = 1024 * 1024;
    constexpr int kPhotoBytes = 200 * 1024;
    m_phone.set({u"syncml"_qs, u"max-message-size"_qs, QString::number(kLargestMessage)});
    m_phone.set({u"syncml"_qs, u"max-object-size"_qs, u"400000"_qs});
    m_phone.seed(kEachSide - 1);
    const QByteArray phonePhoto = photoBytes(1, kPhotoBytes);
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Photo;Phone\r\n"
                                  "PHOTO;ENCODING=BASE64;TYPE=JPEG:"
                                      + phonePhoto.toBase64() + "\r\nEND:VCARD\r\n");
    auto& pc = engine(u"MEMB"_qs).store;
    for (int number = 1; number < kEachSide; ++number)
        pc[u"b%1"_qs.arg(number)] = {u"N:Card%1;Pc"_qs.arg(number, 3, 10, QChar(u'0')),
                                     u"TEL;CELL:+1555800%1"_qs.arg(number, 4, 10, QChar(u'0'))};
    const QByteArray pcPhoto = photoBytes(2, kPhotoBytes);
    pc[u"photo"_qs] = {u"N:Photo;Pc"_qs, u"PHOTO;ENCODING=BASE64;TYPE=JPEG:"_qs
                                             + QString::fromLatin1(pcPhoto.toBase64())};
    const QStringList phoneBefore = phoneNames();
    ASSERT_EQ(phoneBefore.size(), kEachSide);

    const TaskRun slow = run();
    ASSERT_EQ(slow.results, kSucceeded);

    const QStringList after = phoneNames();
    EXPECT_EQ(after.size(), 2 * kEachSide);
    EXPECT_EQ(pcNames(), after);
    const QJsonObject bothPhotos{{u"Phone Photo"_qs, sha1(phonePhoto)},
                                 {u"Pc Photo"_qs, sha1(pcPhoto)}};
    EXPECT_EQ(phonePhotos(), bothPhotos);
    EXPECT_EQ(pcPhotos(), bothPhotos);

    // Each side sends messages no larger than the other takes: the server takes 1 MB, so the
    // phone's photo may come whole.
    for (const QByteArray& message : slow.sent)
        EXPECT_LE(message.size(), kLargestMessage);
    for (const QByteArray& message : slow.received)
        EXPECT_LE(message.size(), kServerTakes);
    EXPECT_GT(slow.sent.size(), 50) << "many messages";
    EXPECT_TRUE(smlservertest::messagesAsXml(slow.sent).contains("<MoreData"))
        << "the PC's photo went in chunks";

    // Nothing was changed on the way: the next run carries nothing.
    const TaskRun quiet = run();
    ASSERT_EQ(quiet.results, kSucceeded);
    const QByteArray carried = smlservertest::messagesAsXml(quiet.sent + quiet.received);
    for (const char* command : {"<Add>", "<Replace>", "<Delete>"})
        EXPECT_FALSE(carried.contains(command)) << command;
}

/// The server takes messages of 1 MB: a card larger than that, which the phone may still send
/// since the server takes objects of its size, comes in pieces and reaches the PC whole.
TEST_P(LargeWholeRun, APhonesCardLargerThanTheServersMessagesComesInPiecesAndReachesThePcWhole)
{
    constexpr int kServerTakes = 1024 * 1024;
    constexpr int kPhotoBytes = 900 * 1024;
    m_phone.set({u"syncml"_qs, u"max-object-size"_qs, u"2000000"_qs});
    const QByteArray photo = photoBytes(3, kPhotoBytes);
    m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Photo;Phone\r\n"
                                  "PHOTO;ENCODING=BASE64;TYPE=JPEG:"
                                      + photo.toBase64() + "\r\nEND:VCARD\r\n");

    const TaskRun slow = run();
    ASSERT_EQ(slow.results, kSucceeded);
    EXPECT_EQ(pcNames(), QStringList{u"Phone Photo"_qs});
    EXPECT_EQ(pcPhotos(), (QJsonObject{{u"Phone Photo"_qs, sha1(photo)}}));
    EXPECT_TRUE(smlservertest::messagesAsXml(slow.received).contains("<MoreData"))
        << "the phone's photo came in pieces";
    EXPECT_GT(slow.received.size(), 1);
    for (const QByteArray& message : slow.received)
        EXPECT_LE(message.size(), kServerTakes);

    const TaskRun quiet = run();
    ASSERT_EQ(quiet.results, kSucceeded);
    const QByteArray carried = smlservertest::messagesAsXml(quiet.sent + quiet.received);
    for (const char* command : {"<Add>", "<Replace>", "<Delete>"})
        EXPECT_FALSE(carried.contains(command)) << command;
}

INSTANTIATE_TEST_SUITE_P(Dialects, LargeWholeRun,
                         ::testing::Values(Dialect{0x12, true, "SyncML12Wbxml"}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A card that both sides add under one name and number but with other notes, the PC's also
/// with a title, met in a first run, which is slow, and in a two-way run under each conflict
/// setting. The pairing does not depend on the dialect.
class DifferingPairRun : public WholeRun
{
protected:
    static constexpr char kPhoneNote[] = "Noted on the phone: Ελληνικά, 日本語";
    static constexpr char kPcNote[] = "Noted on the PC, twice as long as the phone's own note";

    /// The card, added on both sides; then a run under conflict setting `mode`.
    void runOverTheDifferingPair(std::uint16_t mode)
    {
        writeProfile([&](syncmodel::CSynchSetup& setup) {
            setup.SetDataConflictMode(syncmodel::kContacts, mode);
        });
        m_phone.importData(u"vcf"_qs, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lovelace;Ada\r\n"
                                      "TEL;CELL:+15550001\r\nNOTE;CHARSET=UTF-8:"
                                          + QByteArray(kPhoneNote) + "\r\nEND:VCARD\r\n");
        engine(u"MEMB"_qs).store[u"b1"_qs] = {u"N:Lovelace;Ada"_qs, u"TEL;CELL:+15550001"_qs,
                                              u"NOTE:"_qs + QString::fromUtf8(kPcNote),
                                              u"TITLE:Countess"_qs};
        m_sink->log.clear();
        ASSERT_EQ(run().results, kSucceeded);
        EXPECT_EQ(phoneNames(), QStringList{u"Ada Lovelace"_qs}) << "one card on each side";
        EXPECT_EQ(pcNames(), QStringList{u"Ada Lovelace"_qs});
    }

    /// A first run over empty stores, after which runs are two-way.
    void syncOnceEmpty() { ASSERT_EQ(run().results, kSucceeded); }

    /// What each side holds of the card: its note, and its title when it has one.
    void expectNotes(const char* onPhone, bool titleOnPhone, const char* onPc)
    {
        const auto card = [](const char* note, bool title) {
            QJsonObject fields{{u"note"_qs, QString::fromUtf8(note)}};
            if (title)
                fields[u"title"_qs] = u"Countess"_qs;
            return QJsonObject{{u"Ada Lovelace"_qs, fields}};
        };
        const auto text = [](const QJsonObject& cards) {
            return QJsonDocument(cards).toJson(QJsonDocument::Compact).toStdString();
        };
        EXPECT_EQ(text(phoneNotes()), text(card(onPhone, titleOnPhone)));
        EXPECT_EQ(text(readPcCards(kReadNotes).object()), text(card(onPc, true)));
    }

    /// The records of a type that the last run logged.
    int logged(std::int16_t type) const
    {
        return int(std::ranges::count_if(
            m_sink->log, [&](const support::LogRecord& record) { return record.type == type; }));
    }

    /// The text of the one warning about a record that the last run logged.
    std::string theRecordWarning() const
    {
        EXPECT_EQ(logged(kLogWrnUpd), 1);
        const auto warning = std::ranges::find(m_sink->log, kLogWrnUpd, &support::LogRecord::type);
        return warning == m_sink->log.end() ? std::string() : warning->text.toStdString();
    }

    /// The next run finds both sides as this one left them.
    void expectTheNextRunCarriesNothing()
    {
        const TaskRun quiet = run();
        ASSERT_EQ(quiet.results, kSucceeded);
        const QByteArray carried = smlservertest::messagesAsXml(quiet.sent + quiet.received);
        for (const char* command : {"<Add>", "<Replace>", "<Delete>"})
            EXPECT_FALSE(carried.contains(command)) << command;
    }
};

TEST_P(DifferingPairRun, AFirstRunChangesNeitherSideOfThePairAndNamesWhatDiffers)
{
    runOverTheDifferingPair(0);
    expectNotes(kPhoneNote, false, kPcNote);
    const std::string warning = theRecordWarning();
    EXPECT_NE(warning.find("\"Ada Lovelace +15550001\" holds NOTE, TITLE differently"),
              std::string::npos)
        << warning;
    expectTheNextRunCarriesNothing();
}

TEST_P(DifferingPairRun, WithThePhoneWinningBothSidesTakeThePhonesNoteAndThePcsTitle)
{
    syncOnceEmpty();
    runOverTheDifferingPair(0);
    expectNotes(kPhoneNote, true, kPhoneNote);
    EXPECT_EQ(logged(kLogCon), 1) << "the note was a conflict";
    EXPECT_EQ(logged(kLogWrnUpd), 0);
    expectTheNextRunCarriesNothing();
}

TEST_P(DifferingPairRun, WithThePcWinningBothSidesTakeThePcsNoteAndTitle)
{
    syncOnceEmpty();
    runOverTheDifferingPair(1);
    expectNotes(kPcNote, true, kPcNote);
    EXPECT_EQ(logged(kLogCon), 1) << "the note was a conflict";
    EXPECT_EQ(logged(kLogWrnUpd), 0);
    expectTheNextRunCarriesNothing();
}

TEST_P(DifferingPairRun, WithNeitherWinningEachKeepsItsNoteAndTheRunNamesIt)
{
    constexpr std::uint16_t kEqual = 4096;
    syncOnceEmpty();
    runOverTheDifferingPair(kEqual);
    expectNotes(kPhoneNote, true, kPcNote);
    EXPECT_EQ(logged(kLogCon), 0) << "no side won";
    const std::string warning = theRecordWarning();
    EXPECT_NE(warning.find("\"Ada Lovelace +15550001\" holds NOTE differently"), std::string::npos)
        << warning;
    expectTheNextRunCarriesNothing();
}

INSTANTIATE_TEST_SUITE_P(Dialects, DifferingPairRun,
                         ::testing::Values(Dialect{0x12, false, "SyncML12Xml"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
