// The SyncML record and its handler: the stream that carries both, what a save leaves behind,
// and the dumps.

#include "teststreams.h"

#include "syncmodel/setup/syncmlsetuphandler.h"

#include <gtest/gtest.h>

using namespace syncmodel;

namespace {

constexpr int kBlock = 16688;

std::unique_ptr<CParamSupport> parameter(std::uint32_t mask, const QString& names)
{
    auto result = std::make_unique<CParamSupport>();
    result->ParameterMask = mask;
    result->ParameterName = names;
    return result;
}

/// A handler that learned a phone with one contact store, an interrupted session and folders.
void fillHandler(CSyncMLSetupHandler& handler, bool withStores)
{
    handler.GetSetup().SetServerLocURI(u"http://sync.example/"_qs);
    handler.GetSetup().SetAuthPassword(u"secret"_qs);
    handler.SetDevInfVersion(4);
    if (withStores) {
        handler.CreateDataStoreList();
        auto store = std::make_unique<CDataStore>();
        store->DataType = 0x2;
        store->Name = u"./Contacts"_qs;
        store->MaxGUIDSize = 32;
        auto property = std::make_unique<CPropSupport>();
        property->PropertyID = 0x40;
        property->PropertyName = u"TEL"_qs;
        CreateList(property->Params);
        property->Params->Add(parameter(0x82000000, u"HOME,CELL"_qs));
        CreateList(store->Properties);
        store->Properties->Add(std::move(property));
        handler.GetDataStores()->Add(std::move(store));
    }
    auto state = std::make_unique<CSyncMLStateInfo>();
    state->InterruptDate = u"20261229T081500Z"_qs;
    state->CurSyncMLPackage = 3;
    CreateList(state->Sessions);
    auto session = std::make_unique<CSyncMLSetupSessionInfo>();
    session->DataType = 0x300;
    session->SyncMode = 206;
    state->Sessions->Add(std::move(session));
    state->ChunkData = CByteStream("\x01\xFF", 2);
    handler.SetStateInfo(std::move(state));
    auto folders = std::make_unique<CSyncMLHierarchyFolders>();
    CreateList(folders->Folders);
    auto folder = std::make_unique<CSyncMLFolderInfo>();
    folder->FolderName = u"Inbox"_qs;
    folder->ParentUID = u"root"_qs;
    folders->Folders->Add(std::move(folder));
    handler.SetHierarchyFolders(std::move(folders));
}

QString dumpOf(CBaseSetup& record)
{
    QString text;
    record.Dump(&text, true);
    return text;
}

} // namespace

TEST(SyncMLSetupHandler, DeviceInformationSurvivesARoundTripWithAndWithoutStores)
{
    for (bool withStores : {true, false}) {
        CSyncMLSetupHandler handler;
        fillHandler(handler, withStores);
        auto stream = platform::createMemoryStream();
        ASSERT_EQ(handler.Save(stream.get()), S_OK);

        CSyncMLSetupHandler loaded;
        loaded.SetDevInfVersion(2);
        ASSERT_EQ(loaded.Load(stream.get()), S_OK) << withStores;
        EXPECT_EQ(loaded.GetDevInfVersion(), 4);
        EXPECT_EQ(loaded.GetSetup().GetServerLocURI(), u"http://sync.example/"_qs);
        if (withStores)
            EXPECT_EQ(loaded.GetDataStores()->GetSize(), 1);
        else
            EXPECT_EQ(loaded.GetDataStores(), nullptr);
        ASSERT_NE(loaded.GetStateInfo(), nullptr);
        EXPECT_EQ(loaded.GetStateInfo()->ChunkData, CByteStream("\x01\xFF", 2));
        ASSERT_NE(loaded.GetHierarchyFolders(), nullptr);
        EXPECT_EQ(dumpOf(loaded), dumpOf(handler));
        if (withStores) {
            auto* store = loaded.GetDataStores()->GetAt<CDataStore>(0);
            auto* property = store->Properties->GetAt<CPropSupport>(0);
            EXPECT_EQ(property->MaxPropertySize, -1);
            EXPECT_TRUE(property->Params->GetAt<CParamSupport>(0)->SeveralBits);
        }
    }
}

TEST(SyncMLSetupHandler, ASaveCutsTheOldDeviceInformationButAPlainRecordKeepsIt)
{
    CSyncMLSetupHandler handler;
    fillHandler(handler, true);
    auto stream = platform::createMemoryStream();
    ASSERT_EQ(handler.Save(stream.get()), S_OK);
    const QByteArray full = test::contentOf(stream.get());

    CSyncMLSetup plain;
    ASSERT_EQ(plain.Load(stream.get()), S_OK);
    plain.SetAuthUserName(u"someone"_qs);
    ASSERT_EQ(plain.Save(stream.get()), S_OK);
    EXPECT_EQ(test::contentOf(stream.get()).mid(kBlock), full.mid(kBlock));
    CSyncMLSetupHandler reread;
    EXPECT_EQ(reread.Load(stream.get()), S_OK);
    EXPECT_EQ(reread.GetSetup().GetAuthUserName(), u"someone"_qs);
    EXPECT_NE(reread.GetStateInfo(), nullptr);

    handler.Reset();
    handler.SetDevInfVersion(2);
    ASSERT_EQ(handler.Save(stream.get()), S_OK);
    EXPECT_EQ(test::contentOf(stream.get()).size(), kBlock);
    CSyncMLSetupHandler after;
    EXPECT_EQ(after.Load(stream.get()), S_FALSE);
    EXPECT_EQ(after.GetStateInfo(), nullptr);
    EXPECT_EQ(after.GetDataStores(), nullptr);
}

TEST(SyncMLSetupHandler, VersionFourWithoutStoresWritesTheTagAndACountOfNothing)
{
    CSyncMLSetupHandler handler;
    handler.SetDevInfVersion(4);
    auto stream = platform::createMemoryStream();
    ASSERT_EQ(handler.Save(stream.get()), S_OK);
    const QByteArray tail = test::contentOf(stream.get()).mid(kBlock);
    QByteArray expected("\x0a\0\0\0", 4);
    for (char c : QByteArray("./devinf12"))
        expected += QByteArray(1, c) + QByteArray(1, '\0');
    expected += QByteArray(16, '\0');
    EXPECT_EQ(tail, expected);

    CSyncMLSetupHandler none;
    auto plain = platform::createMemoryStream();
    EXPECT_EQ(none.Save(plain.get()), E_FAIL);
    EXPECT_EQ(test::contentOf(plain.get()).size(), kBlock);
}

TEST(SyncMLSetupHandler, DumpsTheExtendedContentsWithoutSecrets)
{
    CSyncMLSetupHandler empty;
    const QString bare = dumpOf(empty);
    EXPECT_TRUE(bare.startsWith(u"\nSyncML Section\n"_qs));
    EXPECT_TRUE(bare.endsWith(u"\nExtended Contents:-\r\nNo DataStore Array (1.2 Spec).\r\n"
                              u"\r\nNo DataType Array (1.1 Spec).\r\n"
                              u"\nEnd of Extended Contents.\r\n"
                              u"\r\nNo Synchronisation State Information (1.2 Spec).\r\n"
                              u"\r\n No OMA Folder Information (1.2 Spec).\r\n"
                              u"\r\n No OMA Hierarchy Folder Information (1.2 Spec).\r\n"_qs));
    EXPECT_TRUE(bare.contains(u"EncodingType         : 0x0000 (Unknown Encoding)\n"_qs));
    EXPECT_TRUE(bare.contains(u"AuthPassword         :\n"_qs));

    CSyncMLSetupHandler handler;
    fillHandler(handler, true);
    handler.GetSetup().SetEncodedCred(u"dXNlcjpzZWNyZXQ="_qs);
    handler.GetSetup().SetSupportedSyncModes(0x47);
    const QString text = dumpOf(handler);
    EXPECT_FALSE(text.contains(u"secret"_qs));
    EXPECT_FALSE(text.contains(u"dXNlcjpzZWNyZXQ="_qs));
    EXPECT_EQ(text.count(u"********"_qs), 2);
    for (const QString& line :
         {u"\tDataType:- [0x0002] - 'Contacts'\r\n"_qs,
          u"\t\tPropertyID:- [0x00000040] - 'TEL'\r\n"_qs,
          u"\t\t\tParameterMask:- [0x82000000] - 'CELL, HOME'\r\n"_qs,
          u"\t\tMaxPropertySize:- [-1]\r\n"_qs, u"(_ICAL_AGENDA_DT_ | _ICAL_TODO_DT_)"_qs,
          u"__SERVER_TWO_WAY_SYNC__ (206)"_qs,
          u"CurSyncMLPackage     : 0x0003 (PACKAGE_THREE)\n"_qs,
          u"ChunkData            : 01FF\n"_qs, u"\tParendUID           : root\n"_qs,
          u"(Two-Way Sync | Two-Way Slow Sync | One-Way Sync from Client | Server Initiated)"_qs})
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
}

TEST(SyncMLSetup, SettersCompareAndClearTheWholeField)
{
    CSyncMLSetup setup;
    setup.SetAuthPassword(u"longer password"_qs);
    setup.SetAuthPassword(u"short"_qs);
    EXPECT_EQ(setup.block().authPassword[5], 0);
    EXPECT_EQ(setup.block().authPassword[6], 0);
    EXPECT_FALSE(setup.SetServerLocURI(QString(256, u'u')));

    auto stream = platform::createMemoryStream();
    setup.SetServerLocURI(u"http://a/"_qs);
    ASSERT_EQ(setup.Save(stream.get()), S_OK);
    setup.SetServerLocURI(u"http://a/"_qs);
    EXPECT_FALSE(setup.IsModified());
    setup.GetServerStores()->SetServerDataStore(0, QString(), 0x2);
    EXPECT_TRUE(setup.IsModified());
    EXPECT_FALSE(setup.GetServerStores()->SetServerDataStore(5, u"x"_qs, 1));
}

TEST(SyncMLSetupHandler, TheDevInf11FormKeepsItsTypesAndLeavesTheVersionAlone)
{
    CSyncMLSetupHandler handler;
    handler.SetDevInfVersion(2);
    handler.CreateDataTypeList();
    auto type = std::make_unique<CDataType11>();
    type->DataType = 0x11;
    auto property = std::make_unique<CPropSupport11>();
    property->PropertyName = u"DTSTART"_qs;
    property->ParamNames = std::make_unique<QStringList>(QStringList{u"TZID"_qs});
    CreateList(type->MiscProperties);
    type->MiscProperties->Add(std::move(property));
    handler.GetDataTypes()->Add(std::move(type));
    auto stream = platform::createMemoryStream();
    ASSERT_EQ(handler.Save(stream.get()), S_OK);

    CSyncMLSetupHandler loaded;
    loaded.SetDevInfVersion(1);
    ASSERT_EQ(loaded.Load(stream.get()), S_OK);
    EXPECT_EQ(loaded.GetDevInfVersion(), 1);
    EXPECT_EQ(dumpOf(loaded), dumpOf(handler));
    EXPECT_TRUE(dumpOf(loaded).contains(u"\tDataType:- [0x0011] - 'Agenda & Todo'\r\n"_qs));
    EXPECT_TRUE(dumpOf(loaded).contains(u"\t\t\tParameter Name(s):- 'TZID'\r\n"_qs));

    QByteArray renamed = test::contentOf(stream.get());
    renamed[kBlock + 4 + 2 * 9] = '3';
    auto unknown = platform::createMemoryStream(renamed);
    EXPECT_EQ(loaded.Load(unknown.get()), E_FAIL);
    EXPECT_EQ(loaded.GetDataTypes(), nullptr);
    EXPECT_EQ(loaded.GetSetup().GetServerLocURI(), handler.GetSetup().GetServerLocURI());
}
