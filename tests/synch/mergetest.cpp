#include "sync/synch/shadow/describe.h"

#include "../vobject/streams.h"

#include "syncmodel/maps/mapdata.h"
#include "syncmodel/maps/mapentry.h"
#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/vobject/objectcodes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace synch;
using namespace syncmodel;

namespace {

constexpr int kContactType = 4;
constexpr int kPhoneSide = 0;

struct Line
{
    /// The name with its parameters, as in "TEL;CELL".
    QString name;
    QString value;
    /// Common-list index (first instance), or -1 for a property without map data.
    int mapIndex = -1;
    bool valued = false;
};

std::unique_ptr<CvData> dataOf(const std::vector<Line>& lines)
{
    auto data = std::make_unique<CvData>(kVCard);
    for (const Line& line : lines) {
        auto property = std::make_unique<CvProperty>(line.name.section(u';', 0, 0),
                                                     line.name.section(u';', 1), line.value);
        if (line.mapIndex >= 0)
            property->SetLink(std::make_unique<CMapData>(std::uint16_t(line.mapIndex), 1));
        property->SetNumber(line.valued ? 1 : 0);
        property->UpdateHash();
        data->AddProperty(std::move(property));
    }
    return data;
}

QStringList namesOf(const CvData& data)
{
    QStringList names;
    for (int index = 0; index < data.GetCount(); ++index)
        names << data.GetAt(index)->GetName() + u':' + data.GetAt(index)->GetValue();
    return names;
}

/// The phone's names: its "X-JOB" and "X-MEMO" are the common "TITLE" and "NOTE".
class MergeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_maps.ResetDataType(kContactType);
        const int both = CMapSetup::kMapIn | CMapSetup::kMapOut;
        m_maps.AddMapEntry(kPhoneSide, kContactType, u"X-JOB"_qs, {}, u"TITLE;"_qs, both);
        m_maps.AddMapEntry(kPhoneSide, kContactType, u"X-MEMO"_qs, {}, u"NOTE;"_qs, both);
        m_maps.AddMapEntry(1, kContactType, u"TITLE"_qs, {}, u"TITLE;"_qs, both);
        m_maps.AddMapEntry(1, kContactType, u"NOTE"_qs, {}, u"NOTE;"_qs, both);
        m_maps.AddMapEntry(1, kContactType, u"X-SPOUSE"_qs, {}, u"X-SPOUSE;"_qs, both);
    }

    QByteArray write(MergeRequest request)
    {
        request.mapTemplates = m_maps.GetMapEntriesOut(kPhoneSide, kContactType);
        auto stream = vobjecttest::streamOf();
        CvStream writer(stream.get());
        EXPECT_EQ(WriteMerged(writer, request), 0);
        return vobjecttest::bytesOf(stream.get());
    }

    /// The index of a common property, as the maps numbered it.
    int common(const QString& name) const
    {
        const CvData* list = m_maps.GetCommonList(kContactType);
        for (int index = 0; index < list->GetCount(); ++index) {
            if (list->GetAt(index)->GetName() == name)
                return index;
        }
        ADD_FAILURE() << "no common property " << name.toStdString();
        return -1;
    }

    CMapSetup m_maps;
};

} // namespace

TEST_F(MergeTest, MappedPropertiesTakeTheNamesOfTheReceivingSidesCopy)
{
    const int title = common(u"TITLE"_qs);
    const int spouse = common(u"X-SPOUSE"_qs);
    // The phone delivered its title under its own name; it has no name for the spouse.
    auto copy = dataOf({{u"N"_qs, u"Doe;Jane"_qs}, {u"X-JOB"_qs, u"Clerk"_qs, title}});
    auto data = dataOf({{u"N"_qs, u"Doe;Jane"_qs},
                        {u"TITLE"_qs, u"Boss"_qs, title, true},
                        {u"X-SPOUSE"_qs, u"John"_qs, spouse, true}});
    MergeRequest request;
    request.data = data.get();
    request.targetCopy = copy.get();

    const QByteArray written = write(request);
    EXPECT_EQ(written, "N:Doe;Jane\r\nX-JOB:Boss\r\n");
    // The entry itself keeps its own names for the shadow.
    EXPECT_EQ(namesOf(*data),
              QStringList({u"N:Doe;Jane"_qs, u"TITLE:Boss"_qs, u"X-SPOUSE:John"_qs}));
}

TEST_F(MergeTest, WithoutACopyTheMapNamesTheProperty)
{
    auto data =
        dataOf({{u"N"_qs, u"Doe;Jane"_qs}, {u"NOTE"_qs, u"Hi"_qs, common(u"NOTE"_qs), true}});
    MergeRequest request;
    request.data = data.get();
    EXPECT_EQ(write(request), "N:Doe;Jane\r\nX-MEMO:Hi\r\n");
}

TEST_F(MergeTest, AFieldLevelWriteLeavesOutAChangedPropertyThatTheReceiverHasNoNameFor)
{
    const int spouse = common(u"X-SPOUSE"_qs);
    auto copy = dataOf({{u"N"_qs, u"Doe;Jane"_qs}});
    auto data = dataOf({{u"N"_qs, u"Doe;Jane"_qs, -1, true},
                        {u"X-SPOUSE"_qs, u"John"_qs, spouse},
                        {u"X-SPOUSE"_qs, u"Jim"_qs, spouse, true}});
    const std::vector<CompanionList> companions;
    MergeRequest request;
    request.data = data.get();
    request.fieldLevel = true;
    request.targetCopy = copy.get();
    request.companions = &companions;

    EXPECT_EQ(write(request), "N:Doe;Jane\r\n");
}

TEST_F(MergeTest, AnUpdateGivesTheNewValueToTheLineThatTheReceiverHoldsRatherThanToItsRemoval)
{
    // The receiver last gave its number as TEL;TYPE=CELL, where the run before knew TEL;CELL: its
    // copy holds the old form emptied beside the line that it holds now.
    auto copy = dataOf({{u"N"_qs, u"Doe;Jane"_qs},
                        {u"TEL;CELL"_qs, QString()},
                        {u"TEL;TYPE=CELL"_qs, u"+358401"_qs}});
    auto data = dataOf({{u"N"_qs, u"Doe;Jane"_qs}, {u"TEL;CELL"_qs, u"+358402"_qs, -1, true}});
    MergeRequest request;
    request.data = data.get();
    request.targetCopy = copy.get();
    EXPECT_EQ(write(request), "N:Doe;Jane\r\nTEL;CELL:\r\nTEL;TYPE=CELL:+358402\r\n");
}

/// A number that the sender types with a token that tells no other kind, such as VOICE, is the
/// line that the receiver gave back without it: an update holds each number once, in the
/// receiver's form, where the same number of another kind or another number stays a line of its
/// own.
TEST_F(MergeTest, AnUpdateHoldsANumberOnceThatTheReceiverGaveBackWithoutAToken)
{
    const QByteArray held =
        "N:Doe;Jane\r\nTEL:+15550002\r\nTEL;WORK:+15550003\r\nTEL;2:+15550004\r\n";
    const struct
    {
        const char* name;
        Line sent;
        QByteArray written;
    } cases[] = {
        {"of no kind", {u"TEL;VOICE"_qs, u"+15550002"_qs}, held},
        {"at work", {u"TEL;WORK;VOICE"_qs, u"+15550003"_qs}, held},
        {"in a list", {u"TEL;TYPE=WORK,VOICE"_qs, u"+15550003"_qs}, held},
        {"preferred", {u"TEL;PREF"_qs, u"+15550002"_qs}, held},
        {"the second of its kind", {u"TEL;VOICE"_qs, u"+15550004"_qs}, held},
        {"another number",
         {u"TEL;VOICE"_qs, u"+15550009"_qs},
         "N:Doe;Jane\r\nTEL:+15550009\r\nTEL;WORK:+15550003\r\nTEL;2:+15550004\r\n"},
        {"another kind",
         {u"TEL;HOME;VOICE"_qs, u"+15550002"_qs},
         held + "TEL;HOME;VOICE:+15550002\r\n"},
    };
    auto copy = dataOf({{u"N"_qs, u"Doe;Jane"_qs},
                        {u"TEL"_qs, u"+15550002"_qs},
                        {u"TEL;WORK"_qs, u"+15550003"_qs},
                        {u"TEL;2"_qs, u"+15550004"_qs}});
    for (const auto& update : cases) {
        SCOPED_TRACE(update.name);
        auto data = dataOf(
            {{u"N"_qs, u"Doe;Jane"_qs, -1, true}, {update.sent.name, update.sent.value, -1, true}});
        MergeRequest request;
        request.data = data.get();
        request.targetCopy = copy.get();
        EXPECT_EQ(write(request).toStdString(), update.written.toStdString());
    }
}

/// An update holds the whole of the sender's entry: a changed or removed line takes the place of
/// the line of its form, or else of its kind, whose value the sender no longer gives, so that the
/// values that it still gives stay; with none, a new value is a line of its own.
TEST_F(MergeTest, AnUpdateChangesTheLineWhoseValueTheSenderNoLongerGives)
{
    const struct
    {
        const char* name;
        std::vector<Line> held;
        std::vector<Line> sent;
        QByteArray written;
    } cases[] = {
        {"the second of two numbers of a kind changed",
         {{u"TEL;CELL"_qs, u"+15550001"_qs}, {u"TEL;CELL"_qs, u"+15550002"_qs}},
         {{u"TEL;CELL"_qs, u"+15550001"_qs}, {u"TEL;CELL"_qs, u"+15550009"_qs, -1, true}},
         "TEL;CELL:+15550001\r\nTEL;CELL:+15550009\r\n"},
        {"the second of two numbers of a kind removed",
         {{u"TEL;CELL"_qs, u"+15550001"_qs}, {u"TEL;CELL"_qs, u"+15550002"_qs}},
         {{u"TEL;CELL"_qs, u"+15550001"_qs}, {u"TEL;CELL"_qs, QString(), -1, true}},
         "TEL;CELL:+15550001\r\nTEL;CELL:\r\n"},
        {"a second number of a kind added",
         {{u"TEL;CELL"_qs, u"+15550001"_qs}},
         {{u"TEL;CELL"_qs, u"+15550001"_qs}, {u"TEL;CELL"_qs, u"+15550009"_qs, -1, true}},
         "TEL;CELL:+15550001\r\nTEL;CELL:+15550009\r\n"},
        {"the second number for the voice changed, held without the token",
         {{u"TEL"_qs, u"+15550001"_qs}, {u"TEL"_qs, u"+15550002"_qs}},
         {{u"TEL;VOICE"_qs, u"+15550001"_qs}, {u"TEL;VOICE"_qs, u"+15550009"_qs, -1, true}},
         "TEL:+15550001\r\nTEL:+15550009\r\n"},
        {"a number given in another form of its kind",
         {{u"TEL;CELL"_qs, QString()}, {u"TEL;TYPE=CELL"_qs, u"+15550001"_qs}},
         {{u"TEL;CELL"_qs, u"+15550009"_qs, -1, true}},
         "TEL;CELL:\r\nTEL;TYPE=CELL:+15550009\r\n"},
        {"a number removed that the receiver never held",
         {{u"TEL;CELL"_qs, u"+15550001"_qs}},
         {{u"TEL;CELL"_qs, u"+15550001"_qs}, {u"TEL;CELL"_qs, QString(), -1, true}},
         "TEL;CELL:+15550001\r\n"},
        {"a number taking the place of one removed before",
         {{u"TEL;CELL"_qs, u"+15550001"_qs}, {u"TEL;CELL"_qs, QString()}},
         {{u"TEL;CELL"_qs, u"+15550001"_qs}, {u"TEL;CELL"_qs, u"+15550009"_qs, -1, true}},
         "TEL;CELL:+15550001\r\nTEL;CELL:+15550009\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto copy = dataOf(c.held);
        auto data = dataOf(c.sent);
        MergeRequest request;
        request.data = data.get();
        request.targetCopy = copy.get();
        EXPECT_EQ(write(request).toStdString(), c.written.toStdString());
    }
}

TEST_F(MergeTest, AnInsertWritesTheEntryAloneThoughTheShadowKeepsACopyOfTheReceivingSide)
{
    // What a run cut short sent the phone, which never took it: the number in the phone's form,
    // and a note that the PC's user removed since.
    const int note = common(u"NOTE"_qs);
    auto copy = dataOf({{u"N"_qs, u"Doe;Jane"_qs},
                        {u"TEL;VOICE"_qs, u"+15550002"_qs},
                        {u"X-MEMO"_qs, u"Old"_qs, note}});
    auto data =
        dataOf({{u"N"_qs, u"Doe;Jane"_qs, -1, true}, {u"TEL"_qs, u"+15550002"_qs, -1, true}});
    MergeRequest request;
    request.data = data.get();
    request.targetCopy = copy.get();
    request.insert = true;
    EXPECT_EQ(write(request), "N:Doe;Jane\r\nTEL:+15550002\r\n");
}

/// An insert leaves out the lines that only say a value went, which the receiving side never
/// held, with the receiver's copy or without, field by field or whole; an update keeps them as
/// its removals.
TEST_F(MergeTest, AnInsertCarriesNoRemovalOfAValue)
{
    const int note = common(u"NOTE"_qs);
    auto data = dataOf({{u"N"_qs, u"Doe;Jane"_qs, -1, true},
                        {u"TEL;CAR"_qs, QString(), -1, true},
                        {u"TEL;CELL"_qs, u"+15550002"_qs, -1, true},
                        {u"NOTE"_qs, QString(), note, true},
                        {u"X-VOSSA-PARENTPATH"_qs, QString(), -1, true}});
    auto copy = dataOf({{u"N"_qs, u"Doe;Jane"_qs}, {u"TEL;CAR"_qs, u"+15550009"_qs}});
    const QByteArray inserted = "N:Doe;Jane\r\nTEL;CELL:+15550002\r\nX-VOSSA-PARENTPATH:\r\n";
    const struct
    {
        const char* name;
        bool insert;
        bool fieldLevel;
        const CvData* targetCopy;
        QByteArray written;
    } cases[] = {
        {"an insert", true, false, nullptr, inserted},
        {"an insert where a run cut short sent a copy", true, false, copy.get(), inserted},
        {"an insert field by field", true, true, copy.get(), inserted},
        {"an update", false, false, nullptr,
         "N:Doe;Jane\r\nTEL;CAR:\r\nTEL;CELL:+15550002\r\nX-MEMO:\r\n"
         "X-VOSSA-PARENTPATH:\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MergeRequest request;
        request.data = data.get();
        request.insert = c.insert;
        request.fieldLevel = c.fieldLevel;
        request.targetCopy = c.targetCopy;
        EXPECT_EQ(write(request).toStdString(), c.written.toStdString());
    }
}

TEST_F(MergeTest, AnInsertNamesItsFolderByTheIdThatTheReceivingSideGaveIt)
{
    // The shadow's copy of the receiving side, as a run cut short sent it, lends nothing; the
    // folder is named by the receiver's id in place of the sender's, where the sender had one.
    auto copy = dataOf({{u"TITLE"_qs, u"Old title"_qs}, {u"X-VOSSA-PARENT-UID"_qs, u"./7"_qs}});
    const struct
    {
        const char* name;
        const CvData* targetCopy;
        QString parentUid;
        QByteArray written;
    } cases[] = {
        {"a folder known there", copy.get(), u"0000010000000004"_qs,
         "TITLE:Page\r\nX-VOSSA-PARENT-UID:0000010000000004\r\nX-VOSSA-PARENTPATH:"
         "\\Work\\Same\r\n"},
        {"nothing kept of the receiving side", nullptr, u"0000010000000004"_qs,
         "TITLE:Page\r\nX-VOSSA-PARENT-UID:0000010000000004\r\nX-VOSSA-PARENTPATH:"
         "\\Work\\Same\r\n"},
        {"a folder not known there", copy.get(), QString(),
         "TITLE:Page\r\nX-VOSSA-PARENTPATH:\\Work\\Same\r\n"},
    };
    auto data = dataOf({{u"TITLE"_qs, u"Page"_qs, -1, true},
                        {u"X-VOSSA-PARENT-UID"_qs, u"rdf:#$same2"_qs, -1, true},
                        {u"X-VOSSA-PARENTPATH"_qs, u"\\Work\\Same"_qs, -1, true}});
    for (const auto& insert : cases) {
        SCOPED_TRACE(insert.name);
        MergeRequest request;
        request.data = data.get();
        request.targetCopy = insert.targetCopy;
        request.insert = true;
        request.parentUid = insert.parentUid;
        EXPECT_EQ(write(request), insert.written);
    }
}

TEST_F(MergeTest, AnUpdateNamesItsFolderByTheReceiversIdThoughTheFolderItsCopyNamesIsOlder)
{
    // The receiver's copy names the folder as the receiver first knew it, before it answered the
    // folder's insertion with an id of its own; the sender's folder is unchanged.
    auto copy = dataOf({{u"TITLE"_qs, u"Page"_qs}, {u"X-VOSSA-PARENT-UID"_qs, u"./e"_qs}});
    auto data = dataOf({{u"TITLE"_qs, u"Page"_qs},
                        {u"X-VOSSA-PARENT-UID"_qs, u"rdf:#$drafts"_qs},
                        {u"URL"_qs, u"http://new.example/"_qs, -1, true}});
    const struct
    {
        const char* name;
        QString parentUid;
        QByteArray written;
    } cases[] = {
        {"a folder known there", u"0000010000000003"_qs,
         "TITLE:Page\r\nX-VOSSA-PARENT-UID:0000010000000003\r\nURL:http://new.example/\r\n"},
        {"a folder not known there", QString(),
         "TITLE:Page\r\nX-VOSSA-PARENT-UID:./e\r\nURL:http://new.example/\r\n"},
    };
    for (const auto& update : cases) {
        SCOPED_TRACE(update.name);
        MergeRequest request;
        request.data = data.get();
        request.targetCopy = copy.get();
        request.parentUid = update.parentUid;
        EXPECT_EQ(write(request), update.written);
    }
}

TEST_F(MergeTest, AnUpdateMergesThePictureIntoTheOneThatTheReceiverHoldsInItsOwnForm)
{
    // The phone names its picture's format, the PC's store gives the same bytes without it;
    // a Base64 value ends with a blank line.
    auto copy =
        dataOf({{u"N"_qs, u"Doe;Jane"_qs}, {u"PHOTO;TYPE=PNG;ENCODING=BASE64"_qs, u"iVBO"_qs}});
    struct Case
    {
        const char* what;
        Line picture;
        const char* written;
    };
    const Case cases[] = {
        {"the same picture, unchanged",
         {u"PHOTO;ENCODING=BASE64"_qs, u"iVBO"_qs},
         "N:Doe;Jane\r\nPHOTO;TYPE=PNG;ENCODING=BASE64:iVBO\r\n\r\n"},
        {"a new picture, in its own format",
         {u"PHOTO;TYPE=JPEG;ENCODING=BASE64"_qs, u"/9j/"_qs, -1, true},
         "N:Doe;Jane\r\nPHOTO;TYPE=JPEG;ENCODING=BASE64:/9j/\r\n\r\n"},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.what);
        auto data = dataOf({{u"N"_qs, u"Doe;Jane"_qs}, given.picture});
        MergeRequest request;
        request.data = data.get();
        request.targetCopy = copy.get();
        EXPECT_EQ(write(request).toStdString(), given.written);
    }
}

TEST(AlarmMergeTest, AnAlarmThatSoundsOnTheReceivingSideKeepsItsKindUntilTheSenderChangesIt)
{
    // A store whose alarms all show the entry gives the phone's sounding alarm back marked so,
    // beside a description that its user changed.
    const auto event = [](std::initializer_list<Line> lines) {
        auto data = dataOf(lines);
        data->SetType(kVEvent);
        return data;
    };
    const Line summary{u"SUMMARY"_qs, u"Sounds"_qs};
    const Line description{u"DESCRIPTION"_qs, u"Changed"_qs, -1, true};
    const Line sound{u"AALARM"_qs, u"20270111T085000;;;"_qs};
    struct Case
    {
        const char* what;
        std::unique_ptr<CvData> copy;
        std::unique_ptr<CvData> data;
        const char* written;
    };
    Case cases[] = {
        {"the alarm left alone on the PC keeps sounding", event({summary, sound}),
         event({summary, sound, {u"DALARM"_qs, u"20270111T085000;;;"_qs}, description}),
         "SUMMARY:Sounds\r\nAALARM:20270111T085000;;;\r\nDESCRIPTION:Changed\r\n"},
        {"an alarm that the PC's user made show the entry shows it", event({summary, sound}),
         event({summary, sound, {u"DALARM"_qs, u"20270111T085000;;;"_qs, -1, true}, description}),
         "SUMMARY:Sounds\r\nAALARM:20270111T085000;;;\r\nDALARM:20270111T085000;;;\r\n"
         "DESCRIPTION:Changed\r\n"},
        {"an alarm moved on the PC takes the PC's kind", event({summary, sound}),
         event({summary,
                {u"AALARM"_qs, u"20270111T084000;;;"_qs, -1, true},
                {u"DALARM"_qs, u"20270111T084000;;;"_qs, -1, true},
                description}),
         "SUMMARY:Sounds\r\nAALARM:20270111T084000;;;\r\nDALARM:20270111T084000;;;\r\n"
         "DESCRIPTION:Changed\r\n"},
        {"an alarm that the PC's user removed is removed", event({summary, sound}),
         event({summary,
                {u"AALARM"_qs, QString(), -1, true},
                {u"DALARM"_qs, QString(), -1, true},
                description}),
         "SUMMARY:Sounds\r\nAALARM:\r\nDALARM:\r\nDESCRIPTION:Changed\r\n"},
        {"an alarm that shows the entry on both sides stays so",
         event({summary, {u"DALARM"_qs, u"20270111T085000;;;"_qs}, sound}),
         event({summary, sound, {u"DALARM"_qs, u"20270111T085000;;;"_qs}, description}),
         "SUMMARY:Sounds\r\nDALARM:20270111T085000;;;\r\nAALARM:20270111T085000;;;\r\n"
         "DESCRIPTION:Changed\r\n"},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.what);
        MergeRequest request;
        request.data = given.data.get();
        request.targetCopy = given.copy.get();
        auto stream = vobjecttest::streamOf();
        CvStream writer(stream.get());
        EXPECT_EQ(WriteMerged(writer, request), 0);
        EXPECT_EQ(vobjecttest::bytesOf(stream.get()).toStdString(), given.written);
    }
}
