/*
 * Runs a sync engine against the store of the MAPI fixture and keeps its replies for the tests to
 * examine. enable() and useFolders() serialise settings into memory streams, which initialise()
 * hands to the engine, filling in defaults for whichever was not set. start() goes on to open the
 * engine, after which readPass() and write() exchange records with it through a stream and leave
 * the reply in a member. One sink is passed to every engine call of a test. The remaining
 * functions build input records or take replies apart, partly with the Python vobject library as
 * an independent parser.
 */
#include "enginefixture.h"

#include "support/engines/engineconformance.h"
#include "support/process.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/outlook2setup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/objectcodes.h"

#include "platform/storage/memorystream.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryFile>

using namespace syncmodel;

namespace outlooktest {

namespace {

const support::EngineUnderTest kEngine{u"Vossa_Outlook2"_qs, u"OUTLOOK2"_qs,
                                       u"%COMPANY%.%PRODUCT%.Outlook2.ISynchAppU"_qs};

// The kind doubles as a mask bit: useFolders() tests it with a bitwise AND.
struct FolderName
{
    std::uint16_t kind;
    const char16_t* name;
};

// Folders are added to the settings in this order, and a kind without a row here is never added,
// whatever the mask says.
constexpr FolderName kFolderNames[] = {
    {mapi::FolderKind::Calendar, u"Calendar"}, {mapi::FolderKind::Todos, u"Tasks"},
    {mapi::FolderKind::Contacts, u"Contacts"}, {mapi::FolderKind::Notes, u"Notes"},
    {mapi::FolderKind::Inbox, u"Inbox"},       {mapi::FolderKind::Outbox, u"Outbox"},
    {mapi::FolderKind::Drafts, u"Drafts"},     {mapi::FolderKind::SentItems, u"Sent Items"},
};

platform::ComponentPtr<platform::IStream> streamOfSetup(CBaseSetup& setup)
{
    setup.SetModified();
    auto stream = platform::createMemoryStream();
    setup.Save(stream.get());
    // Saving leaves the position behind the last byte; without the rewind a reader would start at
    // the end.
    stream->seek(0, platform::SeekOrigin::Start);
    return stream;
}

} // namespace

void EngineTest::SetUp()
{
    MapiFixture::SetUp();
    m_sink = platform::ComponentPtr<support::RecordingSink>(new support::RecordingSink);
}

void EngineTest::TearDown()
{
    // The engine is ended and released while the base fixture is still up. A test that never
    // called initialise() has no engine to end.
    if (m_engine)
        m_engine->Term(m_sink.get());
    m_engine = {};
    MapiFixture::TearDown();
}

void EngineTest::enable(std::uint32_t types, const QString& shadowTime)
{
    CSynchSetup setup;
    setup.Reset();
    for (int type = 0; type < 8; ++type) {
        // Bit n of the mask stands for data type n. The default 0xDF is 1101 1111 in binary, so it
        // enables types 0 to 7 except 5.
        if (!(types & (1u << type)))
            continue;
        setup.SetDataTypeEnabled(type, true);
        setup.SetApplicationKey(0, type, u"OUTLOOK2"_qs);
        if (!shadowTime.isEmpty())
            setup.SetShadowTime(0, type, shadowTime);
    }
    setup.SetFolderMask(0x0F);
    setup.SetProgressReporting(2);
    setup.SetSizeLimits(100000, 100000, 1000000);
    // Replaces any earlier settings; an engine already running sees them only after another
    // initialise().
    m_mainSettings = streamOfSetup(setup);
}

void EngineTest::useFolders(std::uint16_t kinds, const QString& profile)
{
    COutlook2Setup setup;
    setup.SetProfile(profile);
    const CByteStream store = storeId();
    for (const FolderName& folder : kFolderNames) {
        if (kinds & folder.kind)
            setup.AddNewFolder(folder.kind, QString::fromUtf16(folder.name), store,
                               folderId(folder.kind));
    }
    m_engineSettings = streamOfSetup(setup);
}

std::int32_t EngineTest::initialise()
{
    if (!m_mainSettings)
        enable(0xDF);
    if (!m_engineSettings)
        useFolders(kAllFolders);
    // A second call in the same test ends the previous engine before replacing it, so settings can
    // be changed midway.
    if (m_engine)
        m_engine->Term(m_sink.get());
    m_engine = support::createEngine(kEngine);
    if (!m_engine)
        return -1;
    // The streams are kept between calls, and an earlier Init may have read them to the end, so
    // both go back to the start each time.
    m_mainSettings->seek(0, platform::SeekOrigin::Start);
    m_engineSettings->seek(0, platform::SeekOrigin::Start);
    return m_engine->Init(m_sink.get(), m_mainSettings.get(), m_engineSettings.get());
}

void EngineTest::start()
{
    // A failed ASSERT leaves only this function; the calling test runs on unless it checks for a
    // fatal failure itself.
    ASSERT_EQ(initialise(), 0);
    ASSERT_EQ(m_engine->Open(m_sink.get()), 0);
}

std::int32_t EngineTest::readPass(std::int16_t dataType, std::int16_t pass, const QString& since,
                                  const QByteArray& input)
{
    // One stream serves both ways: it starts with the input, and its content after the call is
    // kept as the reply, even when the result is an error.
    const auto stream = platform::createMemoryStream(input);
    const std::int32_t result =
        m_engine->ReadSource(m_sink.get(), stream.get(), dataType, pass, since);
    read = support::bytesOf(stream.get());
    return result;
}

std::int32_t EngineTest::write(std::int16_t dataType, std::int16_t action, const QByteArray& record)
{
    const auto stream = platform::createMemoryStream(record);
    const std::int32_t result =
        m_engine->WriteSource(m_sink.get(), stream.get(), dataType, action, {});
    written = support::bytesOf(stream.get());
    return result;
}

QStringList EngineTest::uidsOf(const QByteArray& text) const
{
    // The leading line break ties the match to the start of a line, so "X-UID:" is not taken for a
    // UID. "\r\nUID:1A\r\n" yields "1A"; order and duplicates are kept.
    static const QRegularExpression uid(u"\r\nUID:([^\r]*)\r\n"_qs);
    QStringList uids;
    for (const auto& match : uid.globalMatch(QString::fromUtf8(text)))
        uids.append(match.captured(1));
    return uids;
}

// Each object carries nothing but its UID line. An empty list still gives the container's BEGIN
// and END lines.
QByteArray EngineTest::remembered(std::int16_t dataType, const QStringList& uids)
{
    const QByteArray container = ObjectName(GetContainerKind(dataType)).toLatin1();
    const QByteArray object = ObjectName(DataTypeToObjectCode(dataType)).toLatin1();
    QByteArray text = "BEGIN:" + container + "\r\n";
    for (const QString& uid : uids)
        text += "BEGIN:" + object + "\r\nUID:" + uid.toLatin1() + "\r\nEND:" + object + "\r\n";
    return text + "END:" + container + "\r\n";
}

QJsonArray EngineTest::messages(const QString& folder)
{
    return dump(folder).value(u"messages").toArray();
}

QJsonArray parsedByVobject(const QByteArray& text)
{
    // Closing flushes the text for the Python process but keeps the file, which is deleted when
    // this object goes out of scope, after the script has finished.
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.write(text);
    file.close();
    // Gives one JSON object per entry, mapping each property name to a list, so repeated
    // properties survive. The walk descends through containers and stops at the five entry kinds,
    // so components nested in an entry are not reported. Bytes become base64, as JSON cannot hold
    // them.
    const support::Finished parsed = support::runPython(
        u"import base64, json, sys, vobject\n"
        "entries = []\n"
        "def values(component):\n"
        "    found = {}\n"
        "    for line in component.getChildren():\n"
        "        if isinstance(line, vobject.base.ContentLine):\n"
        "            value = line.value\n"
        "            if isinstance(value, bytes):\n"
        "                value = base64.b64encode(value).decode()\n"
        "            found.setdefault(line.name, []).append(str(value))\n"
        "    return found\n"
        "def walk(component):\n"
        "    if component.name in ('VEVENT', 'VTODO', 'VCARD', 'VNOTE', 'VMEMO'):\n"
        "        entries.append(values(component))\n"
        "        return\n"
        "    for child in component.getChildren():\n"
        "        if isinstance(child, vobject.base.Component):\n"
        "            walk(child)\n"
        "for top in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):\n"
        "    walk(top)\n"
        "print(json.dumps(entries))\n"_qs,
        {file.fileName()});
    // A script error fails the test and shows the text that was parsed; the caller just gets an
    // empty array.
    if (parsed.exitCode != 0) {
        ADD_FAILURE() << parsed.errors.constData() << text.constData();
        return {};
    }
    return QJsonDocument::fromJson(parsed.output).array();
}

QJsonArray parsedCardsByVobject(const QByteArray& reply)
{
    // Searching from offset 5 skips a "BEGIN:VCARD" at the very start, which belongs to the
    // wrapper, and the chop removes everything from the last "END:VCARD" on. With a wrapper line
    // "BEGIN:VCARD\r\n" the first card starts at 13, and a closing "END:VCARD\r\n" costs 11 bytes.
    // The reply must hold at least one inner card.
    QByteArray cards = reply.mid(reply.indexOf("BEGIN:VCARD", 5));
    cards.chop(cards.size() - cards.lastIndexOf("END:VCARD"));
    return parsedByVobject(cards);
}

} // namespace outlooktest
