// The phone's SyncML client against Debian's SyncML server, through the sync agent as the sync
// application calls it: a slow sync, then a two-way sync with an addition, a change and a deletion
// on each side, for contacts, calendar and notes; and a phone that declares small limits keeping
// to them.

#include "syncevolution.h"
#include "relay.h"

#include "phone/api/conversions.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "virtualphone/content/editor.h"
#include "virtualphone/core/phonestore.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace phone;

namespace {

// Runs each test once for every Variant, with a virtual phone and a SyncEvolution server of its
// own. The tests fill the phone by its seed command or an Editor, and the server by writing files
// straight into its store folders. sync() then carries one whole session between them through an
// HttpRelay and checks each message that the phone sent. Afterwards the two sides are read by
// separate means, the phone by its dump and the server from its files, and compared. Settings of
// the phone and changes to either side are made between sessions, not during one.
struct Variant
{
    // Ends the test's name and marks the files of keepMessages(), so it must be unique and hold
    // only letters, digits and underscores, as GoogleTest asks.
    const char* name;
    // Also decides the form of the notification in sync(), and whether a long note is expected to
    // be cut.
    const char* version;
    const char* encoding;
    // Whether the phone and the server are both given the same user and password.
    bool logsIn;
};

const Variant kVariants[] = {
    {"Xml12", "1.2", "xml", false},
    {"Wbxml12", "1.2", "wbxml", false},
    {"Xml11WithLogin", "1.1", "xml", true},
};

/// What a store holds, by name, as each side shows it.
struct Names
{
    // Sorted by phoneNames(). The server's list keeps the order in which its script prints it, and
    // the tests compare the two as joined text, so order counts as well as content.
    QStringList phone;
    QStringList server;
};

// The first names must be those of the stores that SyncEvolutionServer configures.
const std::vector<StoreAlert> kAlerted = {
    {"contacts", "./Contacts", 0x000007},
    {"calendar", "./Calendar", 0x000006},
    {"notes", "./Notes", 0x000003},
};

// Splits the name at its first space: "Kaisa Server" gives N:Server;Kaisa. The length of the name
// ends the phone number, here 12 for +358123412, so names of different lengths get different
// numbers.
QByteArray card(const QString& name)
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN:" + name.section(u' ', 1).toUtf8() + ';'
           + name.section(u' ', 0, 0).toUtf8() + "\r\nFN:" + name.toUtf8() + "\r\nTEL;CELL:+3581234"
           + QByteArray::number(name.size()) + "\r\nEND:VCARD\r\n";
}

// `day` counts from 1 December 2026, so 1 gives 20261202. The event lasts from 10 to 11 o'clock in
// UTC, which keeps it clear of the zones of phone and server.
QByteArray event(const QString& summary, int day)
{
    const QByteArray date = QDate(2026, 12, 1).addDays(day).toString(u"yyyyMMdd"_qs).toLatin1();
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:" + summary.toUtf8()
           + "\r\nDTSTART:" + date + "T100000Z\r\nDTEND:" + date
           + "T110000Z\r\nEND:VEVENT\r\n"
             "END:VCALENDAR\r\n";
}

class SyncEvolutionSync : public testing::TestWithParam<Variant>
{
protected:
    void SetUp() override
    {
        // A missing server fails the test instead of skipping it, so that its absence is noticed.
        ASSERT_TRUE(SyncEvolutionServer::isInstalled())
            << "syncevolution-http is not installed: packages.txt lists it";
        const Variant& variant = GetParam();
        m_phone.set({u"syncml"_qs, u"version"_qs, QString::fromLatin1(variant.version)});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, QString::fromLatin1(variant.encoding)});
        m_phone.set({u"syncml"_qs, u"max-message-size"_qs, u"60000"_qs});
        // The text before the colon is the user and the text after it the password. Both must
        // agree with the options given to the server below.
        if (variant.logsIn)
            m_phone.set({u"syncml"_qs, u"login"_qs, u"phone:s3cret"_qs});
        // Made here and not with the fixture, as it needs the phone's serial. The device id is the
        // one by which the server knows its client, and sync() builds the same text for its 1.1
        // notification.
        m_server = std::make_unique<SyncEvolutionServer>(
            SyncEvolutionServer::Options{.deviceId = u"IMEI:"_qs + m_phone.serial(),
                                         .user = variant.logsIn ? u"phone"_qs : QString(),
                                         .password = variant.logsIn ? u"s3cret"_qs : QString()});
        // The constructor has already waited for the server to listen and tried again on other
        // ports, so false is final here.
        ASSERT_TRUE(m_server->isReady()) << m_server->output().toStdString();
        ASSERT_EQ(SARVInitializeAPI(kSarvelApiVersion, u"Kavrel", nullptr), SARV_OK);
    }

    void TearDown() override { SARVTerminateAPI(nullptr); }

    Exchange sync()
    {
        const QByteArray device = "IMEI:" + m_phone.serial().toLatin1();
        // The view compares the characters: `version` is a plain pointer, and == on two of those
        // would compare addresses. Only 1.2 has the binary notification, so the 1.1 phone gets an
        // alert message, which names the device.
        const QByteArray notification = QByteArrayView(GetParam().version) == "1.2"
                                            ? binaryNotification("Harvane", kAlerted)
                                            : alertMessage("Harvane", device, kAlerted);
        HttpRelay relay(m_server->url());
        Exchange exchange = runPcSession(m_phone.wideSerial(), notification, relay);
        EXPECT_EQ(exchange.failure, SARV_OK) << std::hex << exchange.failure;
        EXPECT_TRUE(exchange.error.isEmpty()) << exchange.error.toStdString();
        // Every message of the phone is read by an independent reader: wbxml2xml, then xmllint.
        for (const QByteArray& message : exchange.fromPhone) {
            const QByteArray xml = asXml(message);
            // Shown as hex, since a WBXML message is not readable as text.
            EXPECT_FALSE(xml.isEmpty()) << message.toHex().toStdString();
            const support::Finished lint =
                support::run(u"xmllint"_qs, {u"--noout"_qs, u"-"_qs}, xml);
            EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString();
        }
        // Reached after failed checks too, since they are all EXPECTs, so a session that went
        // wrong is kept as well.
        keepMessages(exchange);
        return exchange;
    }

    /// Into the folder that SYNCML_MESSAGES names, if any, for a reader to look at.
    void keepMessages(const Exchange& exchange)
    {
        const QString folder = qEnvironmentVariable("SYNCML_MESSAGES");
        if (folder.isEmpty())
            return;
        // Counted only when messages are kept. The first session of a test is 1.
        ++m_sessions;
        // Phone and server messages get odd and even numbers, so that sorting by name gives the
        // order of the conversation. The phone's second message has index 1 and offset 1, hence 1
        // * 2 + 1 = 3, and in the first session of Wbxml12 becomes Wbxml12-1-03-phone. Two digits
        // keep the order up to 99.
        const auto keep = [&](const QByteArrayList& messages, qsizetype offset,
                              const QString& side) {
            for (qsizetype index = 0; index < messages.size(); ++index) {
                const QString stem =
                    u"%1/%2-%3-%4-%5"_qs.arg(folder, QString::fromLatin1(GetParam().name))
                        .arg(m_sessions)
                        .arg(index * 2 + offset, 2, 10, QChar(u'0'))
                        .arg(side);
                support::writeFile(stem + u".xml"_qs, asXml(messages[index]));
                support::writeFile(stem + u".raw"_qs, messages[index]);
            }
        };
        keep(exchange.fromPhone, 1, u"phone"_qs);
        keep(exchange.fromServer, 2, u"server"_qs);
    }

    QString serverFile(const QString& store, const QString& name) const
    {
        return m_server->storeFolder(store) + u'/' + name;
    }

    /// Every item that the server's store holds, one after the other.
    QByteArray serverItems(const QString& store) const
    {
        QByteArray items;
        const QDir folder(m_server->storeFolder(store));
        for (const QString& name : folder.entryList(QDir::Files))
            items += support::readFile(folder.filePath(name));
        return items;
    }

    // Writes past the server, straight into its file store, so the item is found only when the
    // next session looks there. The name of the file tells the item apart: writing to the same
    // name again is a change, a new name an addition.
    void putOnServer(const QString& store, const QString& name, const QByteArray& contents) const
    {
        support::writeFile(serverFile(store, name), contents);
    }

    QStringList serverNames(const QString& store) const
    {
        // The items are read by a script outside the phone's code, so a mistake in the phone's own
        // reading of them cannot hide itself. It prints a JSON array of names. Output that is not
        // JSON gives an empty list.
        const support::Finished read = support::run(
            u"/usr/bin/python3"_qs,
            {QStringLiteral(SYNCML_TEST_FOLDER "/serverfiles.py"), m_server->storeFolder(store)});
        EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
        QStringList names;
        for (const QJsonValue name : QJsonDocument::fromJson(read.output).array())
            names.append(name.toString());
        return names;
    }

    // Spaces around a value do not count. An item without the field gives an empty name and so
    // still adds to the count.
    QStringList phoneNames(const QString& dump, const QString& field) const
    {
        QStringList names;
        for (const QJsonValue item : m_phone.dump(dump))
            names.append(item[field].toString().trimmed());
        names.sort();
        return names;
    }

    // What counts as an item's name depends on the store: a contact's name, an entry's subject,
    // the whole text of a note. A store other than contacts and calendar is read as notes.
    Names names(const QString& store) const
    {
        if (store == u"contacts")
            return {phoneNames(u"contacts"_qs, u"name"_qs), serverNames(store)};
        if (store == u"calendar")
            return {phoneNames(u"calendar"_qs, u"subject"_qs), serverNames(store)};
        return {phoneNames(u"notes"_qs, u"text"_qs), serverNames(store)};
    }

    /// Changes the phone's items as its own programs would.
    template<typename Change>
    void onPhone(Change change) const
    {
        // The editor below needs the phone's state, so a phone that cannot be loaded ends the call
        // here.
        const std::optional<virtualphone::PhoneState> state =
            virtualphone::loadPhone(m_phone.serial());
        ASSERT_TRUE(state);
        virtualphone::ItemStore store(m_phone.serial());
        // `change` runs inside the transaction and reads through the store while it writes through
        // the editor. The code it returns comes back from transact(), so an edit that fails shows
        // in the assertion below.
        const Code code = store.transact([&] {
            virtualphone::Editor editor(store, *state);
            return change(store, editor);
        });
        ASSERT_EQ(code, SARV_OK);
    }

    // Declared before the server, so it is destroyed after it.
    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    std::unique_ptr<SyncEvolutionServer> m_server;
    int m_sessions = 0;
};

TEST_P(SyncEvolutionSync, SlowThenTwoWaySyncsLeaveBothSidesAlike)
{
    m_phone.run(u"seed"_qs,
                {u"--contacts"_qs, u"2"_qs, u"--events"_qs, u"2"_qs, u"--notes"_qs, u"2"_qs});
    putOnServer(u"contacts"_qs, u"a"_qs, card(u"Kaisa Server"_qs));
    putOnServer(u"contacts"_qs, u"b"_qs, card(u"Otto Server"_qs));
    putOnServer(u"calendar"_qs, u"a"_qs, event(u"Server review"_qs, 1));
    putOnServer(u"calendar"_qs, u"b"_qs, event(u"Server lunch"_qs, 2));
    putOnServer(u"notes"_qs, u"a"_qs, "Server note\r\nfirst");
    putOnServer(u"notes"_qs, u"b"_qs, "Server note\r\nsecond");

    const Exchange slow = sync();
    for (const QString& store : {u"contacts"_qs, u"calendar"_qs, u"notes"_qs}) {
        const Names after = names(store);
        // Two items from the phone and two from the server, none alike, make four on each side.
        EXPECT_EQ(after.phone.size(), 4)
            << store.toStdString() << ": " << after.phone.join(u", ").toStdString();
        EXPECT_EQ(after.phone.join(u" | ").toStdString(), after.server.join(u" | ").toStdString())
            << store.toStdString();
    }

    // Each side adds, changes and deletes one item of each kind.
    onPhone([&](virtualphone::ItemStore& store, virtualphone::Editor& editor) {
        for (const virtualphone::Kind kind :
             {virtualphone::Kind::Contact, virtualphone::Kind::CalendarEntry,
              virtualphone::Kind::Note}) {
            // A copy taken before any edit, so the numbers used below do not depend on what the
            // edits do to the store. The first two are taken to be the phone's own items, seeded
            // before the sync.
            const std::vector<virtualphone::Item> items = store.all(kind);
            // Both start as copies of the first item, so a calendar entry keeps its times and its
            // other fields and only its subject differs.
            virtualphone::Content changed = items[0].content;
            virtualphone::Content added = items[0].content;
            std::visit(virtualphone::Overloaded{
                           [](virtualphone::Contact& contact) {
                               // Emptied first, since add() would otherwise leave the seeded name
                               // and numbers beside the new ones.
                               contact = {};
                               contact.add(field::kFirstName, u"Phonechanged"_qs);
                               contact.add(field::kLastName, u"Person"_qs);
                           },
                           [](virtualphone::CalendarEntry& entry) {
                               // The old subject goes before the new one is added, or the entry
                               // would hold two.
                               std::erase_if(entry.fields, [](const virtualphone::Field& field) {
                                   return field.subType == field::kSubject;
                               });
                               entry.add(field::kSubject, u"Phone changed meeting"_qs);
                           },
                           [](virtualphone::Note& note) {
                               // Two lines, so that the line end inside a note has to cross as
                               // well.
                               note.text = u"Phone changed note\nwith a new line"_qs;
                           },
                           [](auto&) {}},
                       changed);
            std::visit(virtualphone::Overloaded{
                           [](virtualphone::Contact& contact) {
                               contact = {};
                               contact.add(field::kFirstName, u"Phoneadded"_qs);
                               contact.add(field::kLastName, u"Person"_qs);
                           },
                           [](virtualphone::CalendarEntry& entry) {
                               std::erase_if(entry.fields, [](const virtualphone::Field& field) {
                                   return field.subType == field::kSubject;
                               });
                               entry.add(field::kSubject, u"Phone added meeting"_qs);
                           },
                           [](virtualphone::Note& note) {
                               note.text = u"Phone added note\nand its line"_qs;
                           },
                           [](auto&) {}},
                       added);
            // The calls run from left to right and stop at the first that fails: change the first
            // item, delete the second, add a new one. The error code then fails the assertion in
            // onPhone().
            if (!editor.replace(items[0].place.number, changed, kFolderRoot)
                || !editor.remove(items[1].place.number, kind) || !editor.add(added))
                return ESARV_UNKNOWN_ERROR;
        }
        return SARV_OK;
    });
    for (const QString& store : {u"contacts"_qs, u"calendar"_qs, u"notes"_qs}) {
        // The server's own items: the phone changes and deletes only its own.
        const QString changedFile = serverFile(store, u"a"_qs);
        // Also shows that the first sync left the server's item in the file under the name it was
        // given.
        ASSERT_TRUE(QFile::remove(serverFile(store, u"b"_qs)));
        if (store == u"contacts") {
            support::writeFile(changedFile, card(u"Serverchanged Person"_qs));
            putOnServer(store, u"z"_qs, card(u"Serveradded Person"_qs));
        } else if (store == u"calendar") {
            // The same file with other contents is a change to that item. Its date moves too, from
            // day 1 to day 4, and the added event takes day 5, so no two of the server's events
            // share a day.
            support::writeFile(changedFile, event(u"Server changed meeting"_qs, 4));
            putOnServer(store, u"z"_qs, event(u"Server added meeting"_qs, 5));
        } else {
            support::writeFile(changedFile, "Server changed note");
            putOnServer(store, u"z"_qs, "Server added note");
        }
    }

    const Exchange twoWay = sync();
    for (const QString& store : {u"contacts"_qs, u"calendar"_qs, u"notes"_qs}) {
        const Names after = names(store);
        EXPECT_EQ(after.phone.join(u" | ").toStdString(), after.server.join(u" | ").toStdString())
            << store.toStdString();
        // Four items, less one deleted on each side, plus one added on each side, are four again.
        // Equal lists alone would not show this: with both deletions lost, the two sides could
        // agree on six.
        EXPECT_EQ(after.phone.size(), 4)
            << store.toStdString() << ": " << after.phone.join(u", ").toStdString();
    }
    // Equal lists of four could still hold the old items, so the changed and added names are
    // looked for one by one.
    const QStringList contacts = names(u"contacts"_qs).phone;
    for (const QString& name : {u"Phonechanged Person"_qs, u"Phoneadded Person"_qs,
                                u"Serverchanged Person"_qs, u"Serveradded Person"_qs})
        EXPECT_TRUE(contacts.contains(name))
            << name.toStdString() << " in " << contacts.join(u", ").toStdString();
}

/// Note texts of other scripts, with the characters that vObjects escape, and lines about the
/// length at which a line is folded, with a character of several bytes where a fold may fall.
QStringList hardNotes(const QString& side)
{
    // `side` begins each text, so the notes of phone and server never equal each other and a
    // sorted list keeps them apart. Each side gets four fixed notes and three for folding.
    QStringList notes = {
        side + u" Покупки\nмука, яйца; масло"_qs,
        side + u" 会議メモ\n東京で ☎ 03-1234 😀"_qs,
        side + u" ملاحظة\nΕλληνικά και العربية"_qs,
        side + u" Path C:\\new\\tab; a,b: c\n\tand = a tab"_qs,
    };
    // Gives runs of 72, 75 and 78 letters, each followed by a character of two bytes and one of
    // four in UTF-8. With 72 letters those bytes are 73 to 78 of their line, so a fold counted in
    // bytes could fall inside a character.
    for (int length = 72; length <= 78; length += 3)
        notes.append(side + u" fold %1\n"_qs.arg(length) + QString(length, u'x') + u"é😀"_qs);
    return notes;
}

/// The texts of the server's notes, each as the phone keeps a note: its lines ended by "\n"
/// and no line end after the last.
QStringList serverNoteTexts(const QString& folder)
{
    QStringList texts;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QString text = QString::fromUtf8(support::readFile(QDir(folder).filePath(name)));
        // Done before the ends are cut: chopping "\n" from a file that ends in "\r\n" would leave
        // the "\r" behind.
        text.replace(u"\r\n"_qs, u"\n"_qs);
        while (text.endsWith(u'\n'))
            text.chop(1);
        texts.append(text);
    }
    texts.sort();
    return texts;
}

TEST_P(SyncEvolutionSync, NotesOfOtherScriptsWithEscapesAndAtEveryFoldLengthCrossBothWaysWhole)
{
    const QStringList fromServer = hardNotes(u"Server"_qs);
    for (qsizetype index = 0; index < fromServer.size(); ++index)
        putOnServer(u"notes"_qs, u"n%1"_qs.arg(index), fromServer[index].toUtf8());
    sync();
    QStringList expected = fromServer;
    expected.sort();
    // phoneNames() trims and sorts, so `expected` is sorted as well. None of these texts begins or
    // ends with a space, so trimming hides no difference.
    EXPECT_EQ(names(u"notes"_qs).phone, expected);

    onPhone([&](virtualphone::ItemStore&, virtualphone::Editor& editor) {
        for (const QString& text : hardNotes(u"Phone"_qs)) {
            if (!editor.add(virtualphone::Note{
                    .text = text, .modified = toDateRecord(QDateTime::currentDateTimeUtc())}))
                return ESARV_UNKNOWN_ERROR;
        }
        return SARV_OK;
    });
    sync();
    expected += hardNotes(u"Phone"_qs);
    expected.sort();
    // The server's files are compared as whole texts, the seven notes it had from the start among
    // them, so a note that came back altered from the phone would show here. The separator keeps
    // notes of several lines apart in the output.
    EXPECT_EQ(serverNoteTexts(m_server->storeFolder(u"notes"_qs)).join(u"\n---\n").toStdString(),
              expected.join(u"\n---\n").toStdString());
    EXPECT_EQ(names(u"notes"_qs).phone, expected);
}

/// The lines of the phone's export that begin with one of `names`, each as the phone sends it.
QStringList exportedLines(const QByteArray& exported, const QByteArrayList& names)
{
    QStringList lines;
    // Works on a copy, as replace() changes the array itself.
    for (const QByteArray& line : QByteArray(exported).replace("\r\n", "\n").split('\n')) {
        // The name ends at the first colon or semicolon: "TEL;TYPE=CELL:+1" gives TEL. Whole names
        // are compared, so N does not take in NOTE.
        const QByteArray name = line.split(':').front().split(';').front();
        if (names.contains(name))
            lines.append(QString::fromUtf8(line));
    }
    return lines;
}

TEST_P(SyncEvolutionSync, APhoneThatDeclaresSmallLimitsCutsWhatGoesBeyondThemAndKeepsNoMore)
{
    // Set before the first session, so that the phone keeps to the small limits from the start.
    m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"small"_qs});
    // Goes beyond the limits in several ways: a long name, a third phone number, a long note, and
    // an e-mail address, which the phone does not keep at all.
    const QByteArray full = "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                            "N:Lindqvist-Abendroth;Maja-Theodora\r\n"
                            "FN:Maja-Theodora Lindqvist-Abendroth\r\n"
                            "TEL;CELL:+15557000001\r\nTEL;HOME:+15557000002\r\n"
                            "TEL;PAGER:+15557000003\r\nEMAIL:maja@example.org\r\n"
                            "NOTE:Ring before noon please\r\nEND:VCARD\r\n";
    putOnServer(u"contacts"_qs, u"a"_qs, full);
    const QByteArray longNote = "Flour, eggs, butter, milk, sugar, lemons, yeast and salt";
    putOnServer(u"notes"_qs, u"a"_qs, longNote);

    // The phone's user starts this one, and reads what the phone left out.
    const QByteArray report =
        m_phone.run(u"sync"_qs, {u"--server"_qs, m_server->url(), u"--mode"_qs, u"slow"_qs,
                                 u"--store"_qs, u"contacts"_qs, u"--store"_qs, u"notes"_qs});
    EXPECT_FALSE(report.contains("failed")) << report.toStdString();
    EXPECT_TRUE(report.contains("N beyond 24 characters (1)")) << report.toStdString();
    EXPECT_TRUE(report.contains("TEL beyond the 2 that it keeps (1)")) << report.toStdString();
    const QByteArray cards = m_phone.run(u"export"_qs, {u"Contacts"_qs});
    // "Lindqvist-Abendroth;Maja" is 19 + 1 + 4 = 24 characters, so the name is cut right after
    // Maja, and the note stops after its tenth character. Two of the three numbers are left. EMAIL
    // is asked for although none is expected, so an address that was kept would show in the
    // result.
    EXPECT_EQ(exportedLines(cards, {"N", "TEL", "NOTE", "EMAIL"}).join(u" | ").toStdString(),
              "N:Lindqvist-Abendroth;Maja;;; | TEL;TYPE=CELL:+15557000001 | "
              "TEL;TYPE=HOME:+15557000002 | NOTE:Ring befor")
        << cards.toStdString();
    const QJsonArray notes = m_phone.dump(u"notes"_qs);
    ASSERT_EQ(notes.size(), 1);
    // Over 1.1 the phone declares the length of its notes' text; over 1.2 none.
    const QString kept = QString::fromLatin1(longNote);
    // The text has 56 characters, and its first 40 end with "lemons".
    EXPECT_EQ(notes[0][u"text"].toString().toStdString(),
              (QByteArrayView(GetParam().version) == "1.1" ? kept.left(40) : kept).toStdString());

    // What the phone cut stays whole on the server, which the phone tells no change of.
    sync();
    // Looks for just those parts that the phone has lost. Had it sent its shortened card as a
    // change, they could be gone from the server as well.
    const QByteArray server = serverItems(u"contacts"_qs);
    for (const QByteArray kept :
         {"Abendroth;Maja-Theodora", "+15557000003", "maja@example.org", "Ring before noon please"})
        EXPECT_TRUE(server.contains(kept)) << kept.toStdString() << " in " << server.toStdString();
    EXPECT_TRUE(serverItems(u"notes"_qs).contains(longNote));
}

// Three tests with three variants make nine runs, each ending in the variant's name, such as
// Wbxml12.
INSTANTIATE_TEST_SUITE_P(Variants, SyncEvolutionSync, testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
