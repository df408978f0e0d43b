#include "sync/synch/shadow/shadow.h"

#include "support/printers.h"

#include "syncmodel/maps/mapdata.h"
#include "syncmodel/maps/mapentry.h"
#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/objectcodes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using namespace synch;
using namespace syncmodel;

namespace {

enum : std::int16_t { kSrc = 0, kIns = 1, kAmd = 2, kDel = 3, kShd = 4 };

struct Line
{
    QString name;
    QString value;
    QString parameters = {};
};

std::unique_ptr<CEntry> contact(const QString& uid, std::int16_t action,
                                std::initializer_list<Line> lines)
{
    auto entry = std::make_unique<CEntry>(action, kVCard);
    if (!uid.isEmpty())
        entry->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), uid));
    for (const Line& line : lines)
        entry->GetData()->AddProperty(
            std::make_unique<CvProperty>(line.name, line.parameters, line.value));
    return entry;
}

QStringList linesOf(const CEntry& entry)
{
    QStringList lines;
    const CvData& data = *entry.GetData();
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        const QString name = property.GetParameters().isEmpty()
                                 ? property.GetName()
                                 : property.GetName() + u';' + property.GetParameters();
        lines << u"%1:%2%3"_qs.arg(name, property.GetValue(),
                                   property.GetNumber() ? u" *"_qs : QString());
    }
    return lines;
}

class MatchingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_setup.SetDataTypeEnabled(kContacts, 1);
        m_setup.SetVersion(0x20003);
        m_shadow = std::make_unique<CShadow>(QString(), nullptr, &m_setup, &m_maps);
    }

    /// Files a report and answers the shadow's entry of that UID afterwards.
    CEntry* file(std::unique_ptr<CEntry> entry)
    {
        const QString uid = entry->GetUid() ? entry->GetUid()->GetValue() : QString();
        m_shadow->FileEntry(1, entry, kContacts);
        EXPECT_EQ(entry, nullptr);
        return m_shadow->uidMap(1, kContacts)->value(uid, nullptr);
    }

    /// A shadow entry as loaded from the last run: known, not reported yet.
    CEntry* known(std::initializer_list<Line> lines)
    {
        CEntry* entry = file(contact(u"c1"_qs, kSrc, lines));
        entry->SetAction(kShd);
        entry->SetNew(0);
        for (int index = 0; index < entry->GetData()->GetCount(); ++index)
            entry->GetData()->GetAt(index)->SetNumber(0);
        return entry;
    }

    CSynchSetup m_setup;
    CMapSetup m_maps;
    std::unique_ptr<CShadow> m_shadow;
};

} // namespace

TEST_F(MatchingTest, ReportsWithoutAPlaceAreDiscardedAndNewOnesBecomeEntities)
{
    EXPECT_EQ(file(contact({}, kSrc, {{u"N"_qs, u"A"_qs}})), nullptr);
    EXPECT_EQ(file(contact(u"x"_qs, kAmd, {{u"N"_qs, u"A"_qs}})), nullptr);
    EXPECT_EQ(file(contact(u"y"_qs, kDel, {})), nullptr);
    EXPECT_EQ(m_shadow->entities().size(), 0);

    CEntry* deleted = file(contact(u"z"_qs, kDel, {{u"N"_qs, u"A"_qs}}));
    ASSERT_NE(deleted, nullptr);
    EXPECT_EQ(deleted->GetAction(), kDel);
    CEntry* inserted = file(contact(u"w"_qs, kSrc, {{u"N"_qs, u"B"_qs}}));
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetAction(), kIns);
    EXPECT_EQ(m_shadow->entities().size(), 2);
    EXPECT_EQ(m_shadow->entityOf(inserted), m_shadow->entities().at(1));
}

TEST_F(MatchingTest, AFullRecordIsComparedPropertyByProperty)
{
    known({{u"N"_qs, u"Doe;Jane"_qs}, {u"TEL"_qs, u"1"_qs}, {u"NOTE"_qs, u"old"_qs}});
    CEntry* same =
        file(contact(u"c1"_qs, kSrc,
                     {{u"N"_qs, u"Doe;Jane"_qs}, {u"TEL"_qs, u"1"_qs}, {u"NOTE"_qs, u"old"_qs}}));
    EXPECT_EQ(same->GetAction(), kSrc);
    EXPECT_EQ(same->IsNew(), 1);

    SetUp();
    known({{u"N"_qs, u"Doe;Jane"_qs}, {u"TEL"_qs, u"1"_qs}, {u"NOTE"_qs, u"old"_qs}});
    CEntry* changed =
        file(contact(u"c1"_qs, kSrc, {{u"N"_qs, u"Doe;Jane"_qs}, {u"NOTE"_qs, u"new"_qs}}));
    EXPECT_EQ(changed->GetAction(), kAmd);
    // The number that the record lost comes back flagged and empty: the other side loses it too.
    EXPECT_EQ(linesOf(*changed), QStringList({u"N:Doe;Jane"_qs, u"NOTE:new *"_qs, u"TEL: *"_qs}));
}

TEST_F(MatchingTest, ADevicesWholeReportInItsOwnFormChangesOnlyWhatItHoldsAnew)
{
    struct Case
    {
        const char* what;
        int deviceSide;
        std::initializer_list<Line> report;
        QStringList merged;
    };
    // The card as it was sent to the device, and the device's own form of it: trailing empty
    // name components, a "TYPE=" list, a formatted name of its own.
    const std::initializer_list<Line> ownForm = {{u"N"_qs, u"Doe;Jane;;;"_qs},
                                                 {u"FN"_qs, u"Jane Doe"_qs},
                                                 {u"TEL"_qs, u"1"_qs, u"TYPE=CELL"_qs}};
    const std::initializer_list<Line> ownFormRenumbered = {{u"N"_qs, u"Doe;Jane;;;"_qs},
                                                           {u"FN"_qs, u"Jane Doe"_qs},
                                                           {u"TEL"_qs, u"2"_qs, u"TYPE=CELL"_qs}};
    const Case cases[] = {
        {"in the device's form",
         1,
         ownForm,
         {u"N:Doe;Jane"_qs, u"FN:Jane Doe"_qs, u"TEL;CELL:1"_qs}},
        {"renumbered on the device",
         1,
         ownFormRenumbered,
         {u"N:Doe;Jane"_qs, u"FN:Jane Doe"_qs, u"TEL;CELL: *"_qs, u"TEL;TYPE=CELL:2 *"_qs}},
        // A PC's store gives its own entries: another form there is a change of its user.
        {"in another form on a PC",
         0,
         ownForm,
         {u"N:Doe;Jane;;; *"_qs, u"FN:Jane Doe *"_qs, u"TEL;CELL: *"_qs, u"TEL;TYPE=CELL:1 *"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_shadow = std::make_unique<CShadow>(QString(), nullptr, &m_setup, &m_maps, nullptr,
                                             nullptr, SlowRun{0, c.deviceSide});
        known({{u"N"_qs, u"Doe;Jane"_qs}, {u"TEL"_qs, u"1"_qs, u"CELL"_qs}});
        const CEntry* merged = file(contact(u"c1"_qs, kSrc, c.report));
        EXPECT_EQ(linesOf(*merged), c.merged);
    }
}

TEST_F(MatchingTest, AnAmendmentChangesOnlyWhatItReports)
{
    known({{u"N"_qs, u"Doe;Jane"_qs}, {u"TEL"_qs, u"1"_qs}});
    CEntry* amended = file(contact(u"c1"_qs, kAmd, {{u"TEL"_qs, u"2"_qs}}));
    EXPECT_EQ(amended->GetAction(), kAmd);
    EXPECT_EQ(linesOf(*amended), QStringList({u"N:Doe;Jane"_qs, u"TEL:2 *"_qs}));
}

TEST_F(MatchingTest, InASlowRunTheDevicesIdNamesTheItemWhileItsNameOrANumberHoldsOrItKeptItsRecords)
{
    struct Case
    {
        const char* what;
        std::initializer_list<Line> report;
        /// The device began the run afresh itself, and may have lost its records.
        bool deviceAfresh;
        bool sameItem;
    };
    const std::initializer_list<Line> another = {{u"N"_qs, u"Okafor;Chidi"_qs},
                                                 {u"TEL"_qs, u"+15557000002"_qs}};
    const Case cases[] = {
        {"renamed", {{u"N"_qs, u"Berg;Maja"_qs}, {u"TEL"_qs, u"+15557000001"_qs}}, true, true},
        {"renumbered",
         {{u"N"_qs, u"Lindqvist;Maja"_qs}, {u"TEL"_qs, u"+15557000002"_qs}},
         true,
         true},
        {"given to another", another, true, false},
        // Only the PC's anchor was lost: the device kept its records and their ids.
        {"renamed and renumbered on a device that kept its records", another, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint16_t slow = 1u << kContacts;
        m_shadow =
            std::make_unique<CShadow>(QString(), nullptr, &m_setup, &m_maps, nullptr, nullptr,
                                      SlowRun{slow, 1, c.deviceAfresh ? slow : std::uint16_t(0)});
        const CEntry* before =
            known({{u"N"_qs, u"Lindqvist;Maja"_qs}, {u"TEL"_qs, u"+15557000001"_qs}});
        const CEntry* after = file(contact(u"c1"_qs, kSrc, c.report));
        EXPECT_EQ(after == before, c.sameItem);
        EXPECT_EQ(m_shadow->entities().size(), c.sameItem ? 1 : 2);
        EXPECT_EQ(after->GetAction(), c.sameItem ? kAmd : kIns);
    }
}

TEST_F(MatchingTest, ThePhonesIdOfAnInsertionSentUnderAnotherNamesItsEntryFromThenOn)
{
    // A contact of the PC, sent to the phone under the name that the phone side gave it.
    CEntry* pc = file(contact(u"p1"_qs, kSrc, {{u"N"_qs, u"Doe;Jane"_qs}}));
    CEntity& entity = *m_shadow->entityOf(pc);
    std::unique_ptr<CEntry> sent = contact(u"./b"_qs, kSrc, {{u"N"_qs, u"Doe;Jane"_qs}});
    bool changed = false;
    ASSERT_EQ(m_shadow->ReplaceEntry(0, sent, entity, changed), 0);
    // Another entry that the phone knows as "41".
    file(contact(u"p2"_qs, kSrc, {{u"N"_qs, u"Roe;Max"_qs}}));
    std::unique_ptr<CEntry> other = contact(u"41"_qs, kSrc, {{u"N"_qs, u"Roe;Max"_qs}});
    ASSERT_EQ(m_shadow->ReplaceEntry(0, other, *m_shadow->entities().at(1), changed), 0);

    const auto pair = [](const QString& sentUnder, const QString& phoneId) {
        std::unique_ptr<CEntry> entry = contact(sentUnder, kSrc, {});
        entry->GetData()->AddProperty(
            std::make_unique<CvProperty>(u"X-VOSSA-CLIENTID"_qs, QString(), phoneId));
        return entry;
    };
    // An id that names another entry already is none of this one's.
    m_shadow->ApplyClientId(0, pair(u"./b"_qs, u"41"_qs), kContacts);
    EXPECT_EQ(m_shadow->uidMap(0, kContacts)->value(u"41"_qs),
              m_shadow->entities().at(1)->entry[0].get());
    m_shadow->ApplyClientId(0, pair(u"./b"_qs, u"42"_qs), kContacts);

    const CEntry* phone = entity.entry[0].get();
    EXPECT_EQ(phone->GetUid()->GetValue(), u"42"_qs);
    EXPECT_EQ(m_shadow->uidMap(0, kContacts)->value(u"42"_qs), phone);
    EXPECT_FALSE(m_shadow->uidMap(0, kContacts)->contains(u"./b"_qs));
    // The phone's id tells that the phone holds the item: the insertion is done.
    EXPECT_EQ(pc->GetAction(), kSrc);
    // The phone's report under its id finds the entry.
    std::unique_ptr<CEntry> report = contact(u"42"_qs, kSrc, {{u"N"_qs, u"Doe;Jane"_qs}});
    m_shadow->FileEntry(0, report, kContacts);
    EXPECT_EQ(m_shadow->entities().size(), 2);
}

/// What a side's whole report lacks of the shadow's entry, or holds empty, is a removal only of a
/// value that the side held and gives: a line holding nothing was none, the phone's side never
/// gives a mail's folder at the last write, a phone gives of a mail that its user does not write
/// only what it keeps of it, and of a to-do still done by its status no time of completion. The
/// lines of the shadow's entry afterwards, "*" flagging what goes to the other side.
TEST(WholeReportTest, LacksOnlyWhatTheSideHeldAndGives)
{
    /// Whose whole report it is: a contact's of a PC in a run that compares with the last, or a
    /// mail's of the phone (side 0) or the PC, in such a run or in one afresh, or a to-do's of
    /// the phone or the PC in a run that compares with the last.
    enum class Report {
        kContact,
        kMailOfThePhone,
        kMailOfThePhoneAfresh,
        kMailOfThePcAfresh,
        kAppointmentOfThePhoneAfresh,
        kTodoOfThePhone,
        kTodoOfThePc,
    };
    struct Case
    {
        const char* what;
        Report report;
        std::vector<Line> held;
        std::vector<Line> reported;
        QStringList after;
        /// The held line that holds nothing is a removal that an earlier run could not carry.
        bool pendingRemoval = false;
    };
    const Line name{u"N"_qs, u"Doe;Jane"_qs};
    const Line note{u"NOTE"_qs, u"Gate 4"_qs};
    const Line noNote{u"NOTE"_qs, {}};
    const Line subject{u"SUBJECT"_qs, u"Minutes"_qs};
    const Line inbox{u"FOLDER"_qs, u"<Inbox>"_qs};
    const Line draft{u"FOLDER"_qs, u"<Draft>"_qs};
    const Line atTheLastWrite{u"X-VOSSA-ORIG-FOLDER"_qs, u"<Inbox>"_qs};
    const Line normal{u"PRIORITY"_qs, u"2"_qs};
    const Line copied{u"CC"_qs, u"ann@example.org"_qs};
    const Line unread{u"STATUS"_qs, u"UNREAD"_qs};
    const Line read{u"STATUS"_qs, u"READ"_qs};
    const QString kept = u"SUBJECT:Minutes"_qs;
    const Line title{u"SUMMARY"_qs, u"Review"_qs};
    const Line start{u"DTSTART"_qs, u"20270120T210000Z"_qs};
    const Line errand{u"SUMMARY"_qs, u"Sweep the yard"_qs};
    const Line renamed{u"SUMMARY"_qs, u"Sweep the whole yard"_qs};
    const Line done{u"STATUS"_qs, u"COMPLETED"_qs};
    const Line open{u"STATUS"_qs, u"NEEDS ACTION"_qs};
    const Line doneAt{u"COMPLETED"_qs, u"20270102T170000"_qs};
    const Case cases[] = {
        {"an empty line lacking", Report::kContact, {name, noNote}, {name}, {u"N:Doe;Jane"_qs}},
        {"an empty name of parts lacking",
         Report::kContact,
         {name, {u"ADR"_qs, u";;;;"_qs}},
         {name},
         {u"N:Doe;Jane"_qs}},
        {"an empty line added",
         Report::kContact,
         {name},
         {name, noNote},
         {u"N:Doe;Jane"_qs, u"NOTE:"_qs}},
        {"a value lacking",
         Report::kContact,
         {name, note},
         {name},
         {u"N:Doe;Jane"_qs, u"NOTE: *"_qs}},
        {"a value emptied",
         Report::kContact,
         {name, note},
         {name, noNote},
         {u"N:Doe;Jane"_qs, u"NOTE: *"_qs}},
        {"a removal on its way lacking",
         Report::kContact,
         {name, noNote},
         {name},
         {u"N:Doe;Jane"_qs, u"NOTE: *"_qs},
         true},
        {"the folder at the last write",
         Report::kMailOfThePhone,
         {subject, inbox, atTheLastWrite},
         {subject, {u"FOLDER"_qs, u"<Sent>"_qs}},
         {kept, u"FOLDER:<Sent> *"_qs, u"X-VOSSA-ORIG-FOLDER:<Inbox>"_qs}},
        {"what the phone keeps of a received mail",
         Report::kMailOfThePhoneAfresh,
         {subject, inbox, normal, copied, atTheLastWrite},
         {subject, inbox},
         {kept, u"FOLDER:<Inbox>"_qs, u"PRIORITY:2"_qs, u"CC:ann@example.org"_qs,
          u"X-VOSSA-ORIG-FOLDER:<Inbox>"_qs}},
        {"what the phone keeps of a received mail that its user read",
         Report::kMailOfThePhoneAfresh,
         {subject, inbox, unread, normal},
         {subject, inbox, read},
         {kept, u"FOLDER:<Inbox>"_qs, u"STATUS:READ *"_qs, u"PRIORITY:2"_qs}},
        {"a copy taken off a draft on the phone",
         Report::kMailOfThePhoneAfresh,
         {subject, draft, copied},
         {subject, draft},
         {kept, u"FOLDER:<Draft>"_qs, u"CC: *"_qs}},
        {"a copy taken off a received mail on the PC",
         Report::kMailOfThePcAfresh,
         {subject, inbox, copied},
         {subject, inbox},
         {kept, u"FOLDER:<Inbox>"_qs, u"CC: *"_qs}},
        {"the status that the PC's application gives an appointment",
         Report::kAppointmentOfThePhoneAfresh,
         {title, start, {u"STATUS"_qs, u"CONFIRMED"_qs}},
         {title, start},
         {u"SUMMARY:Review"_qs, u"DTSTART:20270120T210000Z"_qs}},
        {"the time of completion of a to-do that the phone still holds done",
         Report::kTodoOfThePhone,
         {errand, done, doneAt},
         {renamed, done},
         {u"SUMMARY:Sweep the whole yard *"_qs, u"STATUS:COMPLETED"_qs,
          u"COMPLETED:20270102T170000"_qs}},
        {"the time of completion of a to-do that the phone's user opened",
         Report::kTodoOfThePhone,
         {errand, done, doneAt},
         {errand, open},
         {u"SUMMARY:Sweep the yard"_qs, u"STATUS:NEEDS ACTION *"_qs, u"COMPLETED: *"_qs}},
        {"the time of completion of a to-do that the PC holds done by its status",
         Report::kTodoOfThePc,
         {errand, done, doneAt},
         {errand, done},
         {u"SUMMARY:Sweep the yard"_qs, u"STATUS:COMPLETED"_qs, u"COMPLETED: *"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool todo = c.report == Report::kTodoOfThePhone || c.report == Report::kTodoOfThePc;
        const std::int16_t type = c.report == Report::kContact                       ? kContacts
                                  : c.report == Report::kAppointmentOfThePhoneAfresh ? kAppointments
                                  : todo                                             ? kToDos
                                                                                     : kEmail;
        const bool afresh = c.report == Report::kMailOfThePhoneAfresh
                            || c.report == Report::kMailOfThePcAfresh
                            || c.report == Report::kAppointmentOfThePhoneAfresh;
        const bool ofThePhone = c.report == Report::kMailOfThePhone
                                || c.report == Report::kMailOfThePhoneAfresh
                                || c.report == Report::kAppointmentOfThePhoneAfresh
                                || c.report == Report::kTodoOfThePhone;
        const int side = ofThePhone ? 0 : 1;
        CSynchSetup setup;
        setup.SetDataTypeEnabled(type, 1);
        setup.SetVersion(0x20003);
        CMapSetup maps;
        const SlowRun slow{afresh ? std::uint16_t(1u << type) : std::uint16_t(0), 0};
        CShadow shadow(QString(), nullptr, &setup, &maps, nullptr, nullptr, slow);
        const auto entry = [&](const std::vector<Line>& lines) {
            auto made = std::make_unique<CEntry>(kSrc, DataTypeToObjectCode(type));
            made->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), u"e1"_qs));
            for (const Line& line : lines)
                made->GetData()->AddProperty(
                    std::make_unique<CvProperty>(line.name, QString(), line.value));
            return made;
        };
        std::unique_ptr<CEntry> held = entry(c.held);
        shadow.FileEntry(side, held, type);
        CEntry& stored = *shadow.uidMap(side, type)->value(u"e1"_qs);
        stored.SetAction(kShd);
        stored.SetNew(0);
        CvData& data = *stored.GetData();
        for (int index = 0; index < data.GetCount(); ++index) {
            CvProperty& line = *data.GetAt(index);
            line.SetNumber(c.pendingRemoval && line.GetValue().isEmpty() ? 1 : 0);
        }
        data.UpdateHash();

        std::unique_ptr<CEntry> report = entry(c.reported);
        shadow.FileEntry(side, report, type);
        EXPECT_EQ(linesOf(stored), c.after);
    }
}

TEST(ReconcileTest, AttachmentsLeftOutOfAMailAreSentOnceTheyAreWantedAgain)
{
    CSynchSetup setup;
    setup.SetDataTypeEnabled(kEmail, 1);
    setup.SetVersion(0x20003);
    CMapSetup maps;
    CShadow shadow(QString(), nullptr, &setup, &maps);
    auto mail = std::make_unique<CEntry>(kSrc, kVMemo);
    mail->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), u"m0"_qs));
    mail->GetData()->AddProperty(
        std::make_unique<CvProperty>(u"ATTACH"_qs, QString(), u"report.pdf"_qs));
    shadow.FileEntry(0, mail, kEmail);
    CEntity& entity = *shadow.entities().at(0);
    CEntry& zero = *entity.entry[0];
    zero.SetAction(kSrc);
    zero.SetAttachmentWord(1);
    entity.entry[1]->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), u"m1"_qs));
    entity.entry[1]->SetAction(kSrc);
    entity.entry[1]->SetNew(1);

    shadow.Reconcile(nullptr, 0);
    EXPECT_EQ(zero.GetAction(), kAmd);
    EXPECT_EQ(zero.GetAttachmentWord(), 0);
    EXPECT_EQ(linesOf(zero), QStringList({u"ATTACH:report.pdf *"_qs}));
}

TEST(MapMatchingTest, ATypedParameterFindsTheMapRowOfItsBareForm)
{
    // A phone may write each vCard 2.1 type bare or in a TYPE= list; both meet the same row, and
    // the most exact row wins over the looser ones. Each row here has a common property of its
    // own, named as the row, so that the common property tells which row matched.
    CMapSetup maps;
    for (const QString& row : {u"TEL;CELL"_qs, u"TEL;CELL;HOME"_qs, u"TEL;PREF;CELL"_qs,
                               u"TEL;WORK"_qs, u"ADR;HOME"_qs}) {
        const qsizetype separator = row.indexOf(u';');
        maps.AddMapEntry(0, kContacts, row.left(separator), row.mid(separator + 1), row,
                         CMapSetup::kMapIn);
    }
    CMapEntry& in = *maps.GetMapEntriesIn(0, kContacts);
    in.BuildNameIndex();

    struct Case
    {
        QString name;
        QString parameters;
        QString row;
    };
    const Case cases[] = {
        {u"TEL"_qs, u"CELL"_qs, u"TEL;CELL"_qs},
        {u"TEL"_qs, u"TYPE=CELL"_qs, u"TEL;CELL"_qs},
        {u"TEL"_qs, u"type=CELL"_qs, u"TEL;CELL"_qs},
        {u"TEL"_qs, u"TYPE=CELL,HOME"_qs, u"TEL;CELL;HOME"_qs},
        {u"TEL"_qs, u"TYPE=CELL;TYPE=HOME"_qs, u"TEL;CELL;HOME"_qs},
        {u"TEL"_qs, u"TYPE=PREF,CELL"_qs, u"TEL;PREF;CELL"_qs},
        {u"TEL"_qs, u"TYPE=WORK,VOICE"_qs, u"TEL;WORK"_qs},
        {u"TEL"_qs, u"ENCODING=QUOTED-PRINTABLE;TYPE=WORK"_qs, u"TEL;WORK"_qs},
        {u"ADR"_qs, u"TYPE=HOME"_qs, u"ADR;HOME"_qs},
        {u"TEL"_qs, u"TYPE=PAGER"_qs, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + u';' + c.parameters).toStdString());
        CEntry entry(kSrc, kVCard);
        entry.GetData()->AddProperty(std::make_unique<CvProperty>(c.name, c.parameters, u"1"_qs));
        CShadow::NumberMappedProperties(kContacts, entry, &in);
        const CvProperty& property = *entry.GetData()->GetAt(0);
        const auto* data = dynamic_cast<const CMapData*>(property.GetLink());
        QString name;
        QString parameters;
        if (data)
            maps.GetTargetProperty(kContacts, data, name, parameters);
        EXPECT_EQ(data ? name + u';' + parameters : QString(), c.row);
        // Whatever matched, the property keeps the parameters it came with: they are hashed.
        EXPECT_EQ(property.GetParameters(), c.parameters);
    }
}
