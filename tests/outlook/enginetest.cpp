// The engine object as the synchronizer drives it: its registration, what Init claims and
// refuses, Open over the profile's folders, and the faults that must never read as empty or be
// filed as stored.

#include "enginefixture.h"

#include "support/engines/engineconformance.h"

#include "syncmodel/setup/outlook2setup.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/registry.h"
#include "platform/storage/memorystream.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace outlooktest {
namespace {

using namespace syncmodel;

// Drives an engine through Init, Open, reads, writes, Close and Term over a vmapi profile, and
// compares the result codes, stream texts and log records with what the synchronizer relies on.
// The two settings streams of the fixture are the input: a test fills them first, then
// `initialise` makes a new engine from them and `start` opens it as well. Reads and writes leave
// their streams' text in `read` and `written`, and the engine's messages gather in `m_sink`, which
// a test clears before it checks a second attempt.
constexpr std::int16_t kApt = 0;
constexpr std::int16_t kAnn = 2;
constexpr std::int16_t kNot = 7;
constexpr std::int16_t kEml = 6;
constexpr std::int16_t kErrorLog = 8;
// The cast keeps the bit pattern and makes the value negative, so the same codes also satisfy the
// tests that ask only for a result below zero.
constexpr std::int32_t kFailed = std::int32_t(0x80004005u);
constexpr std::int32_t kNotReady = std::int32_t(0x80040000u);

const QByteArray kNote = "BEGIN:VNOTES\r\nVERSION:1.0\r\nBEGIN:VNOTE\r\nSUBJECT:Shopping\r\n"
                         "BODY:Milk\r\nEND:VNOTE\r\nEND:VNOTES\r\n";

// Gives the first record of the type, so an older record hides a later one unless the log is
// cleared between steps. With no such record the answer is empty, and a comparison with an
// expected message fails.
QString logText(const support::RecordingSink& sink, std::int16_t type)
{
    for (const support::LogRecord& record : sink.log) {
        if (record.type == type)
            return record.text;
    }
    return {};
}

using EngineObjectTest = EngineTest;

TEST_F(EngineObjectTest, RegistersItselfWithItsMailClientValue)
{
    support::checkRegistration(
        {u"Vossa_Outlook2"_qs, u"OUTLOOK2"_qs, u"%COMPANY%.%PRODUCT%.Outlook2.ISynchAppU"_qs});
}

TEST_F(EngineObjectTest, InitClaimsEveryTypeButBookmarksOnItsOwnNode)
{
    CSynchSetup setup;
    setup.Reset();
    // All eight types are enabled and node 0 is given to another application for each, so the
    // engine has to put its claims on node 1 and leave node 0 as it was.
    for (int type = 0; type < 8; ++type) {
        setup.SetDataTypeEnabled(type, true);
        setup.SetApplicationKey(0, type, u"OTHERAPP"_qs);
    }
    // A lag that is already set must survive Init: this one stays 5, while the notes' lag, which
    // is not set here, comes back as 90.
    setup.SetShadowLagMinutes(1, kApt, 5);
    setup.SetModified();
    m_mainSettings = platform::createMemoryStream();
    setup.Save(m_mainSettings.get());
    ASSERT_EQ(initialise(), 0);

    CSynchSetup claimed;
    // Init has worked on this same stream, so it is rewound before the claims are loaded from it.
    m_mainSettings->seek(0, platform::SeekOrigin::Start);
    ASSERT_EQ(claimed.Load(m_mainSettings.get()), 0);
    EXPECT_EQ(claimed.GetApplicationKey(0, kNot), u"OTHERAPP"_qs);
    EXPECT_EQ(claimed.GetApplicationKey(1, kNot), u"OUTLOOK2"_qs);
    EXPECT_EQ(claimed.GetApplicationKey(1, 5), QString());
    EXPECT_EQ(claimed.GetShadowLagMinutes(1, kApt), 5);
    EXPECT_EQ(claimed.GetShadowLagMinutes(1, kNot), 90);
    EXPECT_EQ(claimed.GetPrefChar(1, kEml), 65001);
    EXPECT_EQ(claimed.GetColourMask(), 0x1Fu);
    for (const auto mask :
         {claimed.GetUseShadowTimes(1), claimed.GetUseUndeletes(1), claimed.GetUseShadowUIDs(1)})
        EXPECT_EQ(mask & 0xDF, 0xDF);
}

TEST_F(EngineObjectTest, InitRefusesSettingsWithoutProfileOrFolders)
{
    // The profile is named but no folder kind is; the second attempt below turns this round, with
    // all folders and an empty profile name. Each must be refused by Init, before any Open.
    useFolders(0, kProfile);
    EXPECT_EQ(initialise(), kFailed);
    EXPECT_EQ(logText(*m_sink.get(), kErrorLog), u"The Outlook profile cannot be opened."_qs);

    m_sink->log.clear();
    useFolders(kAllFolders, QString());
    EXPECT_EQ(initialise(), kFailed);
    EXPECT_EQ(m_sink->logged(kErrorLog), 1);

    // Without engine settings nothing is said: there is nothing to correct.
    m_sink->log.clear();
    // The engine is made by hand here because Init must receive a null pointer for the engine
    // settings.
    m_engine = support::createEngine(
        {u"Vossa_Outlook2"_qs, u"OUTLOOK2"_qs, u"%COMPANY%.%PRODUCT%.Outlook2.ISynchAppU"_qs});
    m_mainSettings->seek(0, platform::SeekOrigin::Start);
    EXPECT_EQ(m_engine->Init(m_sink.get(), m_mainSettings.get(), nullptr), kFailed);
    EXPECT_EQ(m_sink->logged(kErrorLog), 0);
    // Open after a refused Init must fail as well.
    EXPECT_EQ(m_engine->Open(nullptr), kFailed);
}

TEST_F(EngineObjectTest, OpenFailsForAnUnknownProfileOrARemovedFolder)
{
    useFolders(kAllFolders, u"Nobody"_qs);
    // Init accepts a profile name that does not exist; the name is put to the test only when Open
    // logs on.
    ASSERT_EQ(initialise(), 0);
    EXPECT_LT(m_engine->Open(nullptr), 0);
    // Close answers 1 after an Open that failed, whereas it answers 0 after one that succeeded.
    EXPECT_EQ(m_engine->Close(nullptr), 1);

    m_sink->log.clear();
    useFolders(kAllFolders);
    // The folder goes only after the settings have named it, so they still point to a folder that
    // the profile no longer has.
    ASSERT_TRUE(QDir(profileFolder() + u"/Notes"_qs).removeRecursively());
    ASSERT_EQ(initialise(), 0);
    // 0x8004010F is MAPI_E_NOT_FOUND. The message names the folder, so the user can tell which
    // setting to correct.
    EXPECT_EQ(m_engine->Open(nullptr), std::int32_t(0x8004010Fu));
    EXPECT_EQ(logText(*m_sink.get(), kErrorLog),
              u"The Outlook folder \"Notes\" cannot be found."_qs);
}

/// Engine settings whose folders all name this store identifier.
platform::ComponentPtr<platform::IStream> settingsWithStore(const CByteStream& store,
                                                            const CByteStream& notes)
{
    // One folder is enough, since the tests that use this vary the store identifier and keep a
    // valid identifier for Notes.
    COutlook2Setup setup;
    setup.SetProfile(kProfile);
    setup.AddNewFolder(mapi::FolderKind::Notes, u"Notes"_qs, store, notes);
    setup.SetModified();
    auto stream = platform::createMemoryStream();
    setup.Save(stream.get());
    return stream;
}

TEST_F(EngineObjectTest, AStoreKnownUnderAnotherProviderNameIsFoundAndItsIdentifierKept)
{
    // The provider's library name sits from byte 22 to the next zero byte of a store's
    // identifier, and another installation may name another library.
    const CByteStream current = storeId();
    QByteArray older = current.bytes();
    // The twelve characters are inserted, not written over the old name, so everything behind them
    // moves. A comparison at fixed offsets would fail; the name has to be skipped up to its zero
    // byte on both sides.
    older.insert(22, "OLDSTORE.DLL");
    m_engineSettings = settingsWithStore(CByteStream(older), folderId(mapi::FolderKind::Notes));
    start();
    EXPECT_EQ(m_sink->logged(kErrorLog), 0);

    // Loading the settings again shows that the engine replaced the older identifier in the stream
    // with the store's current one. Closing and opening once more then has to work with the same
    // engine.
    COutlook2Setup kept;
    m_engineSettings->seek(0, platform::SeekOrigin::Start);
    ASSERT_EQ(kept.Load(m_engineSettings.get()), 0);
    ASSERT_EQ(kept.GetFolderCount(), 1);
    EXPECT_EQ(kept.GetFolder(0)->GetMsgStoreEntryID(), current);
    ASSERT_EQ(m_engine->Close(nullptr), 0);
    EXPECT_EQ(m_engine->Open(nullptr), 0);

    // A store that differs elsewhere is another store.
    QByteArray other = current.bytes();
    // Byte 5 lies before the library name at byte 22, so this one flipped bit is not covered by
    // the tolerance for names. Init still succeeds and Open reports the store.
    other[5] = char(other[5] ^ 0x01);
    m_engineSettings = settingsWithStore(CByteStream(other), folderId(mapi::FolderKind::Notes));
    m_sink->log.clear();
    ASSERT_EQ(initialise(), 0);
    EXPECT_EQ(m_engine->Open(nullptr), std::int32_t(0x8004010Fu));
    EXPECT_EQ(logText(*m_sink.get(), kErrorLog),
              u"The store of an Outlook folder cannot be opened."_qs);
}

TEST_F(EngineObjectTest, NewContactsAreFiledByTheUsersRuleOfTheirOutlookVersion)
{
    constexpr std::int16_t kCon = 4;
    const QString versionKey = u"Software\\Classes\\Outlook.Application\\CurVer"_qs;
    // The version decides which Contact key is read and the rule's form: a number for 11.0 and
    // 8.0, a text for 9.0. With 11.0, for example, 0x8037 files the given name first and 0x8038
    // the surname first.
    const struct
    {
        const char16_t* version;
        const char16_t* contactKey;
        QVariant rule;
        const char16_t* filed;
    } cases[] = {
        {u"Outlook.Application.11", u"11.0", QVariant(0x8037u), u"Jane Doe"},
        {u"Outlook.Application.11", u"11.0", QVariant(0x8038u), u"Doe, Jane"},
        {u"Outlook.Application.9", u"9.0", QVariant(u"3"_qs), u"Doe, Jane\r\nKavrel"},
        {u"Outlook.Application.9", u"9.0", QVariant(u"7"_qs), u"Doe, Jane"},
        {u"Outlook.Application.8", u"8.0", QVariant(0x3A16u), u"Doe, Jane"},
    };
    platform::Registry user = platform::Registry::user();
    for (const auto& test : cases) {
        SCOPED_TRACE(QString::fromUtf16(test.filed).toStdString());
        const QString contactKey =
            u"Software\\Microsoft\\Office\\%1\\Outlook\\Contact"_qs.arg(test.contactKey);
        ASSERT_TRUE(user.setString(versionKey, {}, QString::fromUtf16(test.version)));
        // The type of the QVariant chooses between a text and a number in the registry, so each
        // case stores its rule in the form that its version uses.
        if (test.rule.typeId() == QMetaType::QString)
            ASSERT_TRUE(user.setString(contactKey, u"FileAsOrder"_qs, test.rule.toString()));
        else
            ASSERT_TRUE(user.setNumber(contactKey, u"FileAsOrder"_qs, test.rule.toUInt()));
        // Each case starts a new engine after its registry values are in place.
        start();
        ASSERT_EQ(write(kCon, 1,
                        "BEGIN:VCARD\r\nVERSION:2.1\r\nBEGIN:VCARD\r\nN:Doe;Jane\r\n"
                        "ORG:Kavrel\r\nEND:VCARD\r\nEND:VCARD\r\n"),
                  0);
        const QString uid = uidsOf(written).value(0);
        const QJsonObject contacts = dump(u"Contacts"_qs);
        // The store assigns the tag of a named property, so it is looked up in the dump's name
        // table. The key found there is the property's id, and 001F is added for Unicode text: an
        // id of 8001 would give 8001001F.
        QString fileUnderTag;
        const QJsonObject names = contacts.value(u"names").toObject();
        for (auto name = names.begin(); name != names.end(); ++name) {
            if (name.value().toString() == u"{00062004-0000-0000-C000-000000000046}#32773")
                fileUnderTag = name.key() + u"001F"_qs;
        }
        const QJsonArray stored = contacts.value(u"messages").toArray();
        // Contacts of earlier cases are still in the folder, so the new one is found by the UID
        // that the write returned.
        const auto contact = std::find_if(stored.begin(), stored.end(), [&](const QJsonValue& m) {
            return m[u"entryid"_qs].toString() == uid;
        });
        ASSERT_NE(contact, stored.end());
        EXPECT_EQ((*contact)[u"properties"_qs][fileUnderTag].toString(),
                  QString::fromUtf16(test.filed));
        // Removes the rule so that it cannot reach a later case under the same key.
        ASSERT_TRUE(user.removeValue(contactKey, u"FileAsOrder"_qs));
    }
}

TEST_F(EngineObjectTest, ReportsTheTimesOfItsStepsAtTermWhenTheLoggingLevelAsks)
{
    constexpr std::int16_t kTimingLog = 14;
    // The level is stored before the engine is made, and both data types are read below so that
    // the report has steps of each to show.
    platform::Registry::user().setNumber(u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs,
                                         u"LoggingLevel"_qs, 0x2000);
    ASSERT_TRUE(
        vmapi({u"seed"_qs, kProfile, u"--contacts"_qs, u"2"_qs, u"--appointments"_qs, u"2"_qs}));
    start();
    ASSERT_EQ(readPass(kApt, 0), 0);
    ASSERT_EQ(readPass(4, 0), 0);
    // The report is expected once Term has run, so the log is searched only after it.
    ASSERT_EQ(m_engine->Term(m_sink.get()), 0);
    const auto report =
        std::find_if(m_sink->log.begin(), m_sink->log.end(),
                     [](const support::LogRecord& record) { return record.type == kTimingLog; });
    ASSERT_NE(report, m_sink->log.end());
    EXPECT_EQ(report->title, u"Outlook Timings"_qs);
    for (const QString& step :
         {u"UpdateCalendarPropertyNames()"_qs, u"ReadSource(APT) - Building ID Lists"_qs,
          u"CheckIDs(CON)"_qs, u"ReadSource(SRC - CON) - Data Processing"_qs})
        EXPECT_TRUE(report->text.contains(step)) << report->text.toStdString();
}

TEST_F(EngineObjectTest, NothingIsReadOrFiledAsWrittenWhileLoggedOff)
{
    // Init without Open leaves the engine set up but not logged on.
    ASSERT_EQ(initialise(), 0);
    const QByteArray known = remembered(kNot, {u"00000000AA"_qs});
    EXPECT_EQ(readPass(kNot, 0, {}, known), kNotReady);
    EXPECT_EQ(read, known);
    EXPECT_EQ(write(kNot, 1, kNote), kNotReady);
    // A write that succeeds changes the stream to carry the new UID; here the record must come
    // back untouched, so that nobody takes it for stored.
    EXPECT_EQ(written, kNote);
    EXPECT_EQ(messages(u"Notes"_qs).size(), 0);
}

TEST_F(EngineObjectTest, AFolderThatCannotBeSelectedFailsTheReadAndLeavesTheStream)
{
    ASSERT_TRUE(vmapi({u"seed"_qs, kProfile, u"--notes"_qs, u"2"_qs}));
    // The profile holds two notes, but the settings name no folder for them. The remembered entry
    // must stay in the stream, since an emptied one would look like a folder without notes.
    useFolders(kAllFolders & ~mapi::FolderKind::Notes);
    start();
    const QByteArray known = remembered(kNot, {u"00000000AA"_qs});
    for (const std::int16_t pass : {0, 7}) {
        EXPECT_LT(readPass(kNot, pass, {}, known), 0) << pass;
        EXPECT_EQ(read, known) << pass;
    }
    EXPECT_LT(write(kNot, 1, kNote), 0);
}

TEST_F(EngineObjectTest, AFolderThatCannotBeListedFailsTheReadAndLeavesTheStream)
{
    ASSERT_TRUE(vmapi({u"seed"_qs, kProfile, u"--notes"_qs, u"2"_qs}));
    start();
    ASSERT_EQ(readPass(kNot, 0), 0);
    const QStringList uids = readUids();
    ASSERT_EQ(uids.size(), 2);
    ASSERT_EQ(m_engine->Close(nullptr), 0);

    ASSERT_TRUE(QDir(profileFolder() + u"/Notes"_qs).removeRecursively());
    ASSERT_EQ(initialise(), 0);
    // The result is left unchecked because Open reports the removed folder itself. What matters is
    // that a read tried afterwards also fails and keeps both remembered UIDs.
    m_engine->Open(nullptr);
    const QByteArray known = remembered(kNot, uids);
    EXPECT_LT(readPass(kNot, 0, {}, known), 0);
    EXPECT_EQ(read, known);
}

TEST_F(EngineObjectTest, AnniversariesNeedAKnownOutlookVersion)
{
    const QString key = u"Software\\Classes\\Outlook.Application\\CurVer"_qs;
    ASSERT_TRUE(platform::Registry::user().setString(key, {}, u"Outlook.Application.7"_qs));
    start();
    const QByteArray anniversary =
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Wedding day\r\n"
        "DTSTART:20300115T000000\r\nDTEND:20300116T000000\r\nRRULE:YM1 1 #0\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n";
    // The answer 1 is neither success nor an error code below zero, and the calendar stays empty.
    // The same record is stored once version 12 is registered and a new engine is started.
    EXPECT_EQ(write(kAnn, 1, anniversary), 1);
    EXPECT_EQ(messages(u"Calendar"_qs).size(), 0);

    ASSERT_TRUE(platform::Registry::user().setString(key, {}, u"Outlook.Application.12"_qs));
    start();
    EXPECT_EQ(write(kAnn, 1, anniversary), 0);
    EXPECT_EQ(messages(u"Calendar"_qs).size(), 1);
}

} // namespace
} // namespace outlooktest
