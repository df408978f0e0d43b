// The engine over Organizer files: every section read, copied into another file and read back
// alike, and the failures of opening that end the run.

#include "orgfixture.h"

#include "support/files.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncmodel/setup/synchsetup.h"

#include "platform/registry.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>

using namespace orgtest;
using namespace syncmodel;

namespace {

QByteArray everything()
{
    return support::readFile(QStringLiteral(ORGANIZER_TEST_DATA "/data/everything.json"));
}

} // namespace

TEST(OrgEngine, ReadsEverySectionAndACopyInAnEmptyFileReadsBackAlike)
{
    const QString source = writeFile(u"source.or6"_qs, everything());
    const QString copy = createFile(u"copy.or6"_qs);
    OrgEngine from(source);
    ASSERT_EQ(from.open(), 0);
    OrgEngine into(copy);
    ASSERT_EQ(into.open(), 0);
    for (const std::int16_t type : kServedTypes) {
        const auto read = from.read(type);
        ASSERT_EQ(read.size(), 1u) << "type " << type;
        QByteArray reply;
        ASSERT_EQ(into.write(type, kSynchAppAdd, textOf(*read.front()), &reply), 0) << type;
        const auto back = into.read(type);
        ASSERT_EQ(back.size(), 1u) << "type " << type;
        const QStringList leftOut = type == kNotes ? QStringList{u"DATE"_qs} : QStringList{};
        EXPECT_EQ(propertyLines(*back.front(), leftOut), propertyLines(*read.front(), leftOut))
            << "type " << type;
        EXPECT_NE(uidOf(*back.front()), uidOf(*read.front()));
        EXPECT_FALSE(reply.contains("VERSION:")) << reply.constData();
    }
    const auto appointment = from.read(kAppointments);
    EXPECT_EQ(propertyLines(*appointment.front()),
              (QStringList{u"SUMMARY:Meeting"_qs, u"DTSTART:20270301T090000"_qs,
                           u"DTEND:20270301T100000"_qs, u"STATUS:TENTATIVE"_qs, u"CLASS:PUBLIC"_qs,
                           // An alarm of the Organizer shows the entry.
                           u"AALARM:20270301T084500;;;"_qs, u"DALARM:20270301T084500;;;"_qs,
                           u"DESCRIPTION:Room 2"_qs}));
    EXPECT_EQ(uidOf(*appointment.front()), u"00000000010000000007"_qs);
    const auto anniversary = from.read(kAnniversaries);
    EXPECT_EQ(valueOf(*anniversary.front(), u"RRULE"_qs).left(4), u"YM1 "_qs);
    const auto task = from.read(kToDos);
    EXPECT_EQ(valueOf(*task.front(), u"PRIORITY"_qs), u"2"_qs);
    EXPECT_EQ(valueOf(*task.front(), u"DUE"_qs), u"20270510T000000"_qs);
    EXPECT_EQ(valueOf(*task.front(), u"CATEGORIES"_qs), u"Work"_qs);
    const auto note = from.read(kNotes);
    EXPECT_EQ(valueOf(*note.front(), u"BODY"_qs), u"Milk\r\nCaf\u00e9 au lait"_qs);
    from.close();
    into.close();
}

TEST(OrgEngine, AnIndependentReaderTakesTheCardsAndCalendarEntriesThatTheEngineReads)
{
    OrgEngine engine(writeFile(u"cards.or6"_qs, everything()));
    ASSERT_EQ(engine.open(), 0);
    QString cards;
    for (const auto& entry : engine.read(kContacts))
        cards += textOf(*entry);
    QString events;
    for (const auto& entry : engine.read(kAppointments))
        events += textOf(*entry);
    const QString script = u"import sys, vobject\n"
                           "card = vobject.readOne(open(sys.argv[1], encoding='utf-8').read())\n"
                           "print(card.n.value.family, card.n.value.given, card.tel.value)\n"
                           "cal = vobject.readOne(open(sys.argv[2], encoding='utf-8').read())\n"
                           "print(cal.vevent.summary.value)\n"_qs;
    const support::Finished read = support::runPython(
        script, {support::writeFile(support::scratchPath(u"cards.vcf"_qs), cards.toUtf8()),
                 support::writeFile(support::scratchPath(u"events.vcs"_qs),
                                    inContainer(kAppointments, events).toUtf8())});
    ASSERT_EQ(read.exitCode, 0) << read.errors.constData();
    EXPECT_EQ(read.output, "Doe Jane +49301111\nMeeting\n");
}

TEST(OrgEngine, TimesEveryMemberButInit)
{
    platform::Registry::user().setNumber(u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs,
                                         u"LoggingLevel"_qs, 0x2000);
    const QString path = createFile(u"timed.or6"_qs);
    {
        OrgEngine engine(path);
        ASSERT_EQ(engine.open(), 0);
        engine.read(kAppointments);
        engine.engine().Term(nullptr);
        ASSERT_EQ(engine.sink().logged(kLogTmg), 1);
        const auto report =
            std::find_if(engine.sink().log.begin(), engine.sink().log.end(),
                         [](const support::LogRecord& record) { return record.type == kLogTmg; });
        EXPECT_EQ(report->title, u"ORG50 Timings"_qs);
        EXPECT_TRUE(report->text.contains(u"Open()"_qs)) << report->text.toStdString();
        EXPECT_FALSE(report->text.contains(u"Init()"_qs)) << report->text.toStdString();
    }
}

namespace {

/// The file of every section with its address record changed by `change`.
QByteArray withAddressRecord(const std::function<void(QJsonObject& record)>& change)
{
    QJsonObject file = QJsonDocument::fromJson(everything()).object();
    QJsonArray sections = file[u"sections"_qs].toArray();
    for (qsizetype at = 0; at < sections.size(); ++at) {
        QJsonObject section = sections[at].toObject();
        if (section[u"name"_qs].toString() != u"Address")
            continue;
        QJsonArray records = section[u"records"_qs].toArray();
        QJsonObject record = records[0].toObject();
        change(record);
        records[0] = record;
        section[u"records"_qs] = records;
        sections[at] = section;
    }
    file[u"sections"_qs] = sections;
    return QJsonDocument(file).toJson();
}

} // namespace

TEST(OrgEngine, AnAddressWhoseIdIsLostFailsTheReadNamingItInsteadOfReadingAsDeleted)
{
    OrgEngine engine(writeFile(u"lost id.or6"_qs, withAddressRecord([](QJsonObject& record) {
                                   record[u"idLost"_qs] = true;
                               })));
    ASSERT_EQ(engine.open(), 0);
    std::int32_t result = 0;
    engine.read(kContacts, &result);
    EXPECT_LT(result, 0);
    const QStringList warnings = engine.sink().reports;
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u" / "_qs).toStdString();
    EXPECT_TRUE(warnings[0].contains(u"Record 1 of the section \"Address\" has lost its id"_qs))
        << warnings[0].toStdString();
    // The other sections read as they are.
    result = -1;
    EXPECT_EQ(engine.read(kAppointments, &result).size(), 1u);
    EXPECT_GE(result, 0);
}

TEST(OrgEngine, AnAddressWithNothingToReadIsNamedAsUnreadableAndNotLeftOut)
{
    OrgEngine engine(writeFile(u"empty address.or6"_qs, withAddressRecord([](QJsonObject& record) {
                                   record[u"fields"_qs] = QJsonObject{};
                               })));
    ASSERT_EQ(engine.open(), 0);

    const auto read = engine.read(kContacts);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(uidOf(*read.front()).isEmpty());
    EXPECT_EQ(propertyLines(*read.front()).filter(u"X-VOSSA-UNREADABLE"_qs).size(), 1)
        << propertyLines(*read.front()).join(u' ').toStdString();
}
