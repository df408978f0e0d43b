// A SyncML server that merges by what the phone declares keeps what the phone cannot: Debian's
// server holds a card and an event with fields that the phone has no place for, a new phone that
// takes messages of 2,048 bytes slow-syncs, its user changes one number or the event's summary,
// and after a two-way sync the server's items are the originals with that change, but for what the
// server's own store drops whenever it rewrites an item and what it erases when the phone sends
// an item without it. A phone that declares nothing is sent every field, and names in its report
// what it leaves out.

#include "syncevolution.h"

#include "phone/api/calendar.h"

#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Variant
{
    const char* name;
    const char* version;
    const char* encoding;
};

const Variant kVariants[] = {
    {"Xml11", "1.1", "xml"},
    {"Wbxml11", "1.1", "wbxml"},
    {"Xml12", "1.2", "xml"},
    {"Wbxml12", "1.2", "wbxml"},
};

const QByteArray kCard = "BEGIN:VCARD\r\n"
                         "VERSION:3.0\r\n"
                         "N:Doe;John;Q;Mr.;Jr.\r\n"
                         "FN:Mr. John Q Doe Jr.\r\n"
                         "ORG:Acme;Research;Lab 3\r\n"
                         "TITLE:Chief\r\n"
                         "ROLE:Lead\r\n"
                         "CATEGORIES:Friends,Work\r\n"
                         "GEO:60.1;24.9\r\n"
                         "CALURI:http://example.org/cal\r\n"
                         "FBURL:http://example.org/fb\r\n"
                         "LABEL;TYPE=HOME:1 Main St\\nTown\r\n"
                         "TEL;TYPE=CELL:+44 700 100\r\n"
                         "TEL;TYPE=WORK:+44 700 200\r\n"
                         "TEL;TYPE=PAGER:+44 700 300\r\n"
                         "TEL;TYPE=CAR:+44 700 400\r\n"
                         "TEL;TYPE=PREF:+44 700 500\r\n"
                         "EMAIL:john@example.org\r\n"
                         "ADR;TYPE=HOME:;;1 Main St;Town;;123;UK\r\n"
                         "X-JABBER:john@example.org\r\n"
                         "X-ICQ:123456\r\n"
                         "X-SIP:sip:john@example.org\r\n"
                         "X-ASSISTANT:Ann\r\n"
                         "X-SPOUSE:Jane\r\n"
                         "X-MANAGER:Boss\r\n"
                         "X-ANNIVERSARY:2001-02-03\r\n"
                         "X-BLOG:http://blog.example.org\r\n"
                         "X-FOO;X-BAR=1:baz\r\n"
                         "END:VCARD\r\n";

const QByteArray kEvent = "BEGIN:VCALENDAR\r\n"
                          "VERSION:1.0\r\n"
                          "BEGIN:VEVENT\r\n"
                          "SUMMARY:Review\r\n"
                          "LOCATION:Room 1\r\n"
                          "DESCRIPTION:Quarterly\r\n"
                          "CATEGORIES:BUSINESS\r\n"
                          "CLASS:PRIVATE\r\n"
                          "PRIORITY:2\r\n"
                          "ATTENDEE;ROLE=ATTENDEE;STATUS=CONFIRMED:ann@example.org\r\n"
                          "ATTENDEE;ROLE=ATTENDEE;STATUS=TENTATIVE:bob@example.org\r\n"
                          "DTSTART:20270110T090000Z\r\n"
                          "DTEND:20270110T100000Z\r\n"
                          "DALARM:20270110T084500Z;;;Time for the review\r\n"
                          "END:VEVENT\r\n"
                          "END:VCALENDAR\r\n";

const QByteArray kDoneTodo = "BEGIN:VCALENDAR\r\n"
                             "VERSION:1.0\r\n"
                             "BEGIN:VTODO\r\n"
                             "SUMMARY:Order the glass\r\n"
                             "DUE:20270112T120000Z\r\n"
                             "COMPLETED:20270111T164500Z\r\n"
                             "STATUS:COMPLETED\r\n"
                             "END:VTODO\r\n"
                             "END:VCALENDAR\r\n";

/// A card of the fidelity corpus, made by the function of the corpus's own script that `maker`
/// names: "every_property_30", the card that holds every property of vCard 3.0 and the extensions
/// of address books; "newer_properties_30", one that uses the properties of vCard 4.0 beside them.
QByteArray corpusCard(const QString& maker)
{
    const support::Finished made =
        support::runPython(u"import sys\nsys.path.insert(0, sys.argv[1])\nimport wide\n"
                           "sys.stdout.write(getattr(wide, sys.argv[2])())\n"_qs,
                           {QStringLiteral(WIDE_CORPUS_FOLDER), maker});
    EXPECT_EQ(made.exitCode, 0) << made.errors.toStdString();
    return made.output;
}

/// The event of the fidelity corpus that holds every property of iCalendar, with attendees, an
/// organizer and alarms of each action, made by the corpus's own script.
QByteArray everyPropertyEvent()
{
    const support::Finished made = support::runPython(
        u"import sys\nsys.path.insert(0, sys.argv[1])\nimport icalendar, wide\n"
        "calendar = icalendar.Calendar()\ncalendar.add('PRODID', '-//Kavrel tests//Event//EN')\n"
        "calendar.add('VERSION', '2.0')\ncalendar.add_component(wide.wide_event())\n"
        "sys.stdout.write(calendar.to_ical().decode('utf-8'))\n"_qs,
        {QStringLiteral(WIDE_CORPUS_FOLDER)});
    EXPECT_EQ(made.exitCode, 0) << made.errors.toStdString();
    return made.output;
}

/// What the server writes of its own that says nothing of the item: its name and stamps, the
/// zone of its clock, and the copies that it keeps of some X- properties under names of its own.
bool isServersOwn(const QByteArray& line)
{
    static const QByteArrayList kOwn = {"PRODID", "REV",      "UID",         "LAST-MODIFIED",
                                        "TZ",     "DAYLIGHT", "X-EVOLUTION-"};
    return std::ranges::any_of(kOwn, [&](const QByteArray& name) { return line.startsWith(name); });
}

/// An attendee by its address alone: the server's own calendar store writes an attendee's role
/// and answer anew whenever it stores the event, whoever changed it.
QByteArray attendeeAddress(const QByteArray& line)
{
    return "ATTENDEE:" + line.mid(line.lastIndexOf(':') + 1);
}

/// The item's lines as a reader compares them: unfolded, without empty properties or the server's
/// own, dates without their dashes, and sorted, since the server writes them in an order of its
/// own.
QByteArrayList comparable(QByteArray text)
{
    text.replace("\r\n ", "").replace("\n ", "").replace("\r\n", "\n");
    QByteArrayList lines;
    for (QByteArray line : text.split('\n')) {
        if (line.isEmpty() || line.endsWith(':') || isServersOwn(line))
            continue;
        if (line.startsWith("X-ANNIVERSARY") || line.startsWith("BDAY"))
            line.replace('-', "");
        if (line.startsWith("ATTENDEE"))
            line = attendeeAddress(line);
        lines.append(line);
    }
    std::ranges::sort(lines);
    return lines;
}

/// Where the value of a line begins: at its first colon outside the quotes of a parameter, such
/// as an attendee's `DELEGATED-FROM="mailto:..."`; -1 for a line of no value.
qsizetype valueColon(const QByteArray& line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

/// Each property of the card as its name and value, without its group, its parameters or the
/// escapes and dashes in which the server writes it otherwise, sorted: the server rewrites a card
/// in a form of its own whenever it stores one. A name keeps its escaped commas, which are part
/// of a name, where a bare one parts two names of one part.
QByteArrayList propertyValues(QByteArray text)
{
    text.replace("\r\n ", "").replace("\n ", "").replace("\r\n", "\n");
    QByteArrayList values;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = valueColon(line);
        if (colon < 0 || line.endsWith(':') || isServersOwn(line))
            continue;
        QByteArray name = line.left(colon).split(';').first();
        name = name.mid(name.indexOf('.') + 1).toUpper();
        if (name == "BEGIN" || name == "END" || name == "VERSION")
            continue;
        QByteArray value = line.mid(colon + 1).replace("\\;", ";");
        if (name != "N")
            value.replace("\\,", ",");
        if (name == "BDAY" || name.endsWith("ANNIVERSARY"))
            value.replace('-', "");
        values.append(name + ':' + value);
    }
    std::ranges::sort(values);
    return values;
}

QByteArrayList without(const QByteArrayList& lines, const QByteArrayList& removed)
{
    QByteArrayList rest = lines;
    for (const QByteArray& line : removed)
        rest.removeOne(line);
    return rest;
}

class ServerKeeps : public testing::TestWithParam<Variant>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SyncEvolutionServer::isInstalled())
            << "syncevolution-http is not installed: packages.txt lists it";
        m_phone.set({u"syncml"_qs, u"version"_qs, QString::fromLatin1(GetParam().version)});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, QString::fromLatin1(GetParam().encoding)});
        // Messages far smaller than the phone's device information, which goes in one of its
        // own once the server says that it takes more.
        m_phone.set({u"syncml"_qs, u"max-message-size"_qs, u"2048"_qs});
        m_server = std::make_unique<SyncEvolutionServer>(
            SyncEvolutionServer::Options{.deviceId = u"IMEI:"_qs + m_phone.serial()});
        ASSERT_TRUE(m_server->isReady()) << m_server->output().toStdString();
    }

    QByteArray sync(const QString& mode)
    {
        const QByteArray report =
            m_phone.run(u"sync"_qs, {u"--server"_qs, m_server->url(), u"--mode"_qs, mode,
                                     u"--store"_qs, u"contacts"_qs, u"--store"_qs, u"calendar"_qs});
        EXPECT_FALSE(report.contains("failed")) << report.toStdString();
        return report;
    }

    /// The file of the server's only item of the store.
    QString serverFile(const QString& store) const
    {
        const QStringList files = QDir(m_server->storeFolder(store)).entryList(QDir::Files);
        EXPECT_EQ(files.size(), 1) << files.join(u", ").toStdString();
        return files.isEmpty() ? QString() : m_server->storeFolder(store) + u'/' + files[0];
    }

    QByteArray serverItem(const QString& store) const
    {
        const QString file = serverFile(store);
        return file.isEmpty() ? QByteArray() : support::readFile(file);
    }

    /// Changes the phone's only item of the store as its user would: `vphone edit` with the item
    /// as the phone exports it, one line replaced.
    void editOnPhone(const QString& store, const QByteArray& line, const QByteArray& replacement)
    {
        const QJsonArray items = m_phone.dump(store);
        ASSERT_EQ(items.size(), 1);
        QByteArray item = m_phone.run(u"export"_qs, {store});
        ASSERT_TRUE(item.contains(line)) << item.toStdString();
        item.replace(line, replacement);
        const QString file =
            m_folder.filePath(store == u"contacts" ? u"edited.vcf"_qs : u"edited.vcs"_qs);
        support::writeFile(file, item);
        m_phone.run(u"edit"_qs, {items[0][u"uid"].toString(), file});
    }

    /// The server's contacts as its own export writes them, one card.
    QByteArray exported(const QString& name)
    {
        const QString folder = m_folder.filePath(name);
        EXPECT_TRUE(m_server->exportStore(u"contacts"_qs, folder))
            << m_server->output().toStdString();
        const QStringList files = QDir(folder).entryList(QDir::Files);
        EXPECT_EQ(files.size(), 1) << files.join(u", ").toStdString();
        return files.isEmpty() ? QByteArray() : support::readFile(folder + u'/' + files[0]);
    }

    /// The lines of `lines` that `other` lacks.
    static QByteArrayList linesMissingFrom(const QByteArrayList& other, const QByteArrayList& lines)
    {
        QByteArrayList missing;
        for (const QByteArray& line : lines) {
            if (!other.contains(line))
                missing << line;
        }
        return missing;
    }

    /// A server whose calendar store keeps iCalendar 2.0, in place of the one of vCalendar.
    void keepICalendarOnTheServer()
    {
        m_server.reset();
        m_server = std::make_unique<SyncEvolutionServer>(SyncEvolutionServer::Options{
            .deviceId = u"IMEI:"_qs + m_phone.serial(), .calendarFormat = u"text/calendar"_qs});
        ASSERT_TRUE(m_server->isReady()) << m_server->output().toStdString();
    }

    /// The names of the properties of `original` whose values `changed` lacks.
    static QByteArrayList lostProperties(const QByteArray& original, const QByteArray& changed)
    {
        const QByteArrayList kept = propertyValues(changed);
        QByteArrayList lost;
        for (const QByteArray& value : propertyValues(original)) {
            const QByteArray name = value.left(value.indexOf(':'));
            if (!kept.contains(value) && !lost.contains(name))
                lost << name;
        }
        return lost;
    }

    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    std::unique_ptr<SyncEvolutionServer> m_server;
    QTemporaryDir m_folder;
};

TEST_P(ServerKeeps, AnEditOnThePhoneChangesOnlyWhatWasEdited)
{
    support::writeFile(m_server->storeFolder(u"contacts"_qs) + u"/card"_qs, kCard);
    support::writeFile(m_server->storeFolder(u"calendar"_qs) + u"/event"_qs, kEvent);
    sync(u"slow"_qs);
    // The server sends its display alarm in both of vCalendar's forms: the phone shows the entry
    // without a tone.
    EXPECT_EQ(m_phone.dump(u"calendar"_qs)[0][u"alarmState"_qs].toInt(), int(phone::kAlarmSilent));
    editOnPhone(u"contacts"_qs, "TEL;TYPE=WORK:+44 700 200", "TEL;TYPE=WORK:+44 700 299");
    editOnPhone(u"calendar"_qs, "SUMMARY:Review", "SUMMARY:Review moved");
    sync(u"two-way"_qs);

    // The phone has two units of an organisation and no label of an address: the server's card
    // keeps the rest.
    const QByteArrayList card = comparable(serverItem(u"contacts"_qs));
    QByteArrayList expected = comparable(QByteArray(kCard).replace("700 200", "700 299"));
    EXPECT_EQ(without(card, {"ORG:Acme;Research;;"}).join('\n').toStdString(),
              without(expected, {"ORG:Acme;Research;Lab 3", "LABEL;TYPE=HOME:1 Main St\\nTown"})
                  .join('\n')
                  .toStdString());

    // The phone keeps an alarm's time, not its text; the server writes its one alarm in both of
    // vCalendar's forms.
    const QByteArrayList event = comparable(serverItem(u"calendar"_qs));
    expected = comparable(QByteArray(kEvent)
                              .replace("SUMMARY:Review", "SUMMARY:Review moved")
                              .replace(";;;Time for the review", ";;;"));
    EXPECT_EQ(without(event, {"AALARM:20270110T084500Z;;;"}).join('\n').toStdString(),
              expected.join('\n').toStdString());
}

TEST_P(ServerKeeps, APhoneThatDeclaresNothingNamesWhatItLeavesOutOfEachItem)
{
    m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"off"_qs});
    support::writeFile(m_server->storeFolder(u"contacts"_qs) + u"/card"_qs, kCard);
    support::writeFile(m_server->storeFolder(u"calendar"_qs) + u"/event"_qs, kEvent);
    const QByteArray report = sync(u"slow"_qs);

    const QByteArrayList lines = report.split('\n');
    const auto lineOf = [&](const QByteArray& item) {
        const auto found = std::ranges::find_if(lines, [&](const QByteArray& line) {
            return line.contains(item) && line.contains("left out, as the phone cannot keep them");
        });
        return found == lines.end() ? QByteArray() : *found;
    };
    // Each item once, each field once with its count.
    EXPECT_EQ(report.count("left out"), 2) << report.toStdString();
    // The server sends no LABEL to a phone of vCard 2.1.
    const QByteArray card = lineOf("\"John Q Doe\"");
    for (const char* named :
         {"ROLE (1)", "CATEGORIES (1)", "GEO (1)", "CALURI (1)", "FBURL (1)",
          "ORG parts after the second (1)", "X-MANAGER (1)", "X-BLOG (1)", "X-FOO (1)"})
        EXPECT_TRUE(card.contains(named)) << named << "\n" << report.toStdString();
    const QByteArray event = lineOf("\"Review\"");
    for (const char* named : {"CATEGORIES (1)", "CLASS (1)", "ATTENDEE (2)"})
        EXPECT_TRUE(event.contains(named)) << named << "\n" << report.toStdString();
}

TEST_P(ServerKeeps, AnEditOnTheServerLeavesThePhonesSilentAlarmSilent)
{
    // The phone's user set an alarm that shows the entry without a tone.
    m_phone.importData(u"vcs"_qs, "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                  "SUMMARY:Standup\r\nDTSTART:20270111T090000Z\r\n"
                                  "DTEND:20270111T091500Z\r\nDALARM:20270111T085500Z;;;\r\n"
                                  "END:VEVENT\r\nEND:VCALENDAR\r\n");
    sync(u"slow"_qs);
    // The server keeps one alarm and writes it in both forms, as it gives the change back.
    QByteArray event = serverItem(u"calendar"_qs);
    ASSERT_TRUE(event.contains("SUMMARY:Standup")) << event.toStdString();
    support::writeFile(serverFile(u"calendar"_qs),
                       event.replace("SUMMARY:Standup", "SUMMARY:Standup moved"));
    sync(u"two-way"_qs);

    const QJsonArray calendar = m_phone.dump(u"calendar"_qs);
    ASSERT_EQ(calendar.size(), 1);
    EXPECT_EQ(calendar[0][u"subject"_qs].toString().toStdString(), "Standup moved");
    EXPECT_EQ(calendar[0][u"alarm"_qs].toString().toStdString(), "2027-01-11T08:55:00Z");
    EXPECT_EQ(calendar[0][u"alarmState"_qs].toInt(), int(phone::kAlarmSilent));
}

TEST_P(ServerKeeps, AnEditOnThePhoneKeepsTheTimeADoneTodoWasDone)
{
    support::writeFile(m_server->storeFolder(u"calendar"_qs) + u"/todo"_qs, kDoneTodo);
    sync(u"slow"_qs);
    editOnPhone(u"calendar"_qs, "SUMMARY:Order the glass", "SUMMARY:Order the lens");
    sync(u"two-way"_qs);

    // The phone keeps no time of completion and gives its to-do a start at its due time.
    const QByteArrayList todo = comparable(serverItem(u"calendar"_qs));
    const QByteArrayList expected =
        comparable(QByteArray(kDoneTodo).replace("the glass", "the lens"));
    EXPECT_EQ(without(todo, {"DTSTART:20270112T120000Z"}).join('\n').toStdString(),
              expected.join('\n').toStdString());
}

TEST_P(ServerKeeps, AnEditOnThePhoneKeepsEveryPropertyOfTheCorpusCardThatTheServerHolds)
{
    // Its photo crosses in pieces.
    m_phone.set({u"syncml"_qs, u"max-message-size"_qs, u"20000"_qs});
    m_phone.set({u"syncml"_qs, u"max-object-size"_qs, u"1048576"_qs});
    const QByteArray original = corpusCard(u"every_property_30"_qs);
    ASSERT_FALSE(original.isEmpty());
    support::writeFile(m_server->storeFolder(u"contacts"_qs) + u"/card"_qs, original);
    const QByteArray slow = sync(u"slow"_qs);
    // The server sends the groups of an address book's labels, but not the labels, which the
    // phone does not declare; the phone names each group that it leaves out.
    for (const char* named : {"the group of TEL (1)", "the group of EMAIL (1)",
                              "the group of URL (1)", "the group of ADR (1)"})
        EXPECT_TRUE(slow.contains(named)) << named << "\n" << slow.toStdString();
    editOnPhone(u"contacts"_qs, "TEL;TYPE=HOME:+44 1223 000002", "TEL;TYPE=HOME:+44 1223 000092");
    sync(u"two-way"_qs);

    const QByteArrayList card = propertyValues(serverItem(u"contacts"_qs));
    EXPECT_TRUE(card.contains("TEL:+44 1223 000092"));
    QByteArrayList lost;
    for (const QByteArray& value : propertyValues(original)) {
        if (!card.contains(value))
            lost << value.left(value.indexOf(':'));
    }
    // The edited number; the third unit of the organisation, which the phone has no place for
    // and whose units a declaration cannot name one by one; the two middle names, which the
    // server gives the phone in vCard 2.1 as one name with a comma and takes back so; and what
    // the server's own address book has no place for, which it drops whenever a card changes,
    // whoever changed it.
    EXPECT_EQ(lost.join(' ').toStdString(),
              "AGENT CLASS KEY LABEL LOGO MAILER N NAME ORG SORT-STRING SOUND SOURCE TEL");
}

TEST_P(ServerKeeps, AnEditOnThePhoneLeavesTheNewerPropertiesOfACardAsTheServerKeepsThem)
{
    const QByteArray original = corpusCard(u"newer_properties_30"_qs);
    ASSERT_FALSE(original.isEmpty());
    support::writeFile(m_server->storeFolder(u"contacts"_qs) + u"/card"_qs, original);
    sync(u"slow"_qs);
    editOnPhone(u"contacts"_qs, "TEL;TYPE=CELL:+49 151 000001", "TEL;TYPE=CELL:+49 151 000091");
    sync(u"two-way"_qs);

    const QByteArray card = serverItem(u"contacts"_qs);
    EXPECT_TRUE(propertyValues(card).contains("TEL:+49 151 000091")) << card.toStdString();
    // The edited number, and the properties of vCard 4.0 that the server's own address book has
    // no place for: it sends the phone none of them, the anniversary either, which the phone would
    // keep, and drops them whenever a card changes, as its local sync between two stores of its
    // own does.
    EXPECT_EQ(lostProperties(original, card).join(' ').toStdString(),
              "ANNIVERSARY CALADRURI GENDER KIND LANG RELATED TEL");
}

TEST_P(ServerKeeps, AnEditOnThePhoneLeavesTheCorpusEventAsTheServerKeepsIt)
{
    keepICalendarOnTheServer();
    const QByteArray original = everyPropertyEvent();
    ASSERT_FALSE(original.isEmpty());
    support::writeFile(m_server->storeFolder(u"calendar"_qs) + u"/event"_qs, original);
    const QByteArray slow = sync(u"slow"_qs);
    // What the phone was sent and cannot keep is named.
    EXPECT_TRUE(slow.contains("the text of DALARM (1)") && slow.contains("STATUS of an event (1)"))
        << slow.toStdString();
    editOnPhone(u"calendar"_qs, "SUMMARY:Everything meeting", "SUMMARY:Everything moved");
    sync(u"two-way"_qs);

    const QByteArray event = serverItem(u"calendar"_qs);
    EXPECT_TRUE(propertyValues(event).contains("SUMMARY:Everything moved")) << event.toStdString();
    // What the server's own store drops whenever it rewrites the event, with or without the phone
    // (the same edit between two file stores of its own, by its local sync, loses the same): the
    // properties that it has no field for, two of the three alarms, the text and the relative
    // trigger of the third, and its DTSTAMP; then the edited summary. Beside them two that it
    // erases because the phone has no place for them: an event's STATUS, which it keeps in the
    // one field that serves a to-do's STATUS too, which the phone declares; and ORGANIZER, which
    // its script for incoming items gives every event that has none, empty, whatever the phone
    // declares.
    EXPECT_EQ(lostProperties(original, event).join(' ').toStdString(),
              "ACTION ATTACH COMMENT CONTACT DESCRIPTION DTSTAMP ORGANIZER RELATED-TO RESOURCES "
              "STATUS SUMMARY TRIGGER URL X-KAVREL-UNKNOWN");
}

INSTANTIATE_TEST_SUITE_P(Variants, ServerKeeps, testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
