// The helper that binds the runtime: where it finds it, what it binds, the add-in entry and the
// password block, the database check and the text conversions.

#include "notesfixture.h"

#include "notes/store/datafolder.h"
#include "notes/store/seed.h"

#include "platform/registry.h"
#include "platform/resolver.h"
#include "platform/sections/sharedsection.h"

#include <QDir>

using namespace notes;
using namespace notestest;

namespace {

const QString kRuntimeKey = u"SOFTWARE\\Lotus\\Notes\\8.0"_qs;

int boundCount(const NotesFunctions& functions)
{
    int count = 0;
#define NOTES_COUNT(name, result, parameters) count += functions.name ? 1 : 0;
    NOTES_RUNTIME_FUNCTIONS(NOTES_COUNT)
    NOTES_API_FUNCTIONS(NOTES_COUNT)
#undef NOTES_COUNT
    return count;
}

QString iniValue(const QString& path, const QString& name)
{
    return notesstore::NotesIni::read(path)->value(name);
}

} // namespace

TEST_F(NotesTest, BindsEveryFunctionAndStartsFromTheSettingsNotesIni)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(helper().IsReady());
    EXPECT_EQ(helper().startStatus(), NOERROR);
    EXPECT_EQ(boundCount(api()), kFunctionCount);
    char user[MAXUSERNAME] = {};
    EXPECT_EQ(api().SECKFMGetUserName(user), NOERROR);
    EXPECT_EQ(QString::fromUtf8(user), kUser);

    helper().Terminate();
    EXPECT_FALSE(helper().IsReady());
    EXPECT_EQ(helper().startStatus(), 1);
    EXPECT_EQ(boundCount(api()), 0);
}

TEST_F(NotesTest, ARuntimeLackingOneFunctionStartsButIsNotReady)
{
    ASSERT_TRUE(platform::Registry::machine().setString(kRuntimeKey, u"Path"_qs,
                                                        QStringLiteral(NOTES_LACKING_FOLDER)));
    EXPECT_EQ(helper().Initialise(false, platform::Registry::user(), kSettingsKey, u"NotesIni"_qs,
                                  u"Vossa_Notes50.dll"_qs, u"Local"_qs),
              CNotesHelper::kNotLoaded);
    EXPECT_EQ(helper().startStatus(), NOERROR);
    EXPECT_FALSE(helper().IsReady());
    EXPECT_EQ(api().NSFSearch, nullptr);
    EXPECT_EQ(helper().CheckDatabase(QString(), u"mail.nsf"_qs, QString(), 15), 0);
}

TEST_F(NotesTest, WithoutNotesIniTheStartFailsWith421)
{
    ASSERT_TRUE(QFile::remove(iniPath()));
    EXPECT_EQ(helper().Initialise(false, platform::Registry::user(), kSettingsKey, u"NotesIni"_qs,
                                  u"Vossa_Notes50.dll"_qs, u"Local"_qs),
              CNotesHelper::kNotLoaded);
    EXPECT_EQ(helper().startStatus(), ERR_NO_NOTES_INI);
}

TEST_F(NotesTest, AMissingNotesIniIsAskedForAndTheNamedOneStarts)
{
    const QString missing = iniPath() + u".gone"_qs;
    const platform::Registry user = platform::Registry::user();
    ASSERT_TRUE(user.setString(kSettingsKey, u"NotesIni"_qs, missing));
    QList<QByteArray> asked;
    helper().SetIniFinder([&](const QByteArray& failed) {
        asked.append(failed);
        return user.setString(kSettingsKey, u"NotesIni"_qs, iniPath());
    });
    ASSERT_TRUE(start());
    EXPECT_EQ(asked, QList<QByteArray>{missing.toUtf8()});
    EXPECT_EQ(user.string(kSettingsKey, u"NotesIni"_qs), iniPath());
}

TEST_F(NotesTest, AnEmptiedValueStartsTheDefaultNotesIniAndIsRemoved)
{
    ASSERT_TRUE(notesstore::createDataFolder(notesstore::defaultIniPath(), kUser));
    const platform::Registry user = platform::Registry::user();
    ASSERT_TRUE(user.setString(kSettingsKey, u"NotesIni"_qs, iniPath() + u".gone"_qs));
    helper().SetIniFinder(
        [&](const QByteArray&) { return user.setString(kSettingsKey, u"NotesIni"_qs, QString()); });
    ASSERT_TRUE(start());
    EXPECT_FALSE(user.string(kSettingsKey, u"NotesIni"_qs));
}

TEST_F(NotesTest, ACancelledFinderOrAnOverlongPathStopsWith421)
{
    const platform::Registry user = platform::Registry::user();
    ASSERT_TRUE(user.setString(kSettingsKey, u"NotesIni"_qs, iniPath() + u".gone"_qs));
    int asked = 0;
    helper().SetIniFinder([&](const QByteArray&) {
        ++asked;
        return false;
    });
    EXPECT_FALSE(start());
    EXPECT_EQ(helper().startStatus(), ERR_NO_NOTES_INI);
    EXPECT_EQ(asked, 1);

    // A path longer than the runtime takes is not cut into another one.
    QByteArray path;
    ASSERT_TRUE(user.setString(kSettingsKey, u"NotesIni"_qs, QString(600, u'a')));
    EXPECT_EQ(CNotesHelper::ReadIniPath(user, kSettingsKey, u"NotesIni"_qs, path), 0);
    EXPECT_TRUE(path.isEmpty());
}

TEST_F(NotesTest, TheNewestRegisteredVersionIsLoaded)
{
    const platform::Registry machine = platform::Registry::machine();
    ASSERT_TRUE(machine.setString(u"SOFTWARE\\Lotus\\Notes\\6.0"_qs, u"Path"_qs,
                                  QStringLiteral(NOTES_LACKING_FOLDER)));
    ASSERT_TRUE(start());
    EXPECT_TRUE(helper().IsReady());
}

TEST_F(NotesTest, TheInstallPathIsAFolderWithoutAProgramName)
{
    const platform::Registry machine = platform::Registry::machine();
    const QString key = u"SOFTWARE\\Lotus\\Notes\\5.0"_qs;
    const struct
    {
        QString path;
        QString folder;
    } cases[] = {
        {u"C:\\Lotus\\Notes\\notes.exe"_qs, u"C:\\Lotus\\Notes"_qs},
        {u"/opt/notes//"_qs, u"/opt/notes"_qs},
        {u"C:\\Lotus\\Notes\\NOTES.EXE"_qs, u"C:\\Lotus\\Notes\\NOTES.EXE"_qs},
    };
    for (const auto& entry : cases) {
        ASSERT_TRUE(machine.setString(key, u"Path"_qs, entry.path));
        QString folder;
        EXPECT_EQ(CNotesHelper::ReadInstallPath(key, folder), 0);
        EXPECT_EQ(folder, entry.folder) << entry.path.toStdString();
    }
    ASSERT_TRUE(machine.setString(key, u"Path"_qs, QString()));
    ASSERT_TRUE(machine.setString(key, u"Default"_qs, u"/opt/default"_qs));
    QString folder;
    EXPECT_EQ(CNotesHelper::ReadInstallPath(key, folder), 0);
    EXPECT_EQ(folder, u"/opt/default"_qs);
    EXPECT_NE(CNotesHelper::ReadInstallPath(u"SOFTWARE\\Lotus\\Notes\\4.0"_qs, folder), 0);
}

TEST_F(NotesTest, TheRuntimeFolderJoinsPathOnce)
{
    const QByteArray saved = qgetenv("PATH");
    const QString separator(QDir::listSeparator());
    const QString folder = platform::suiteFolder();
    qputenv("PATH", "/usr/bin");
    EXPECT_EQ(helper().LoadLibraryFromPath(folder), 0);
    EXPECT_EQ(QString::fromLocal8Bit(qgetenv("PATH")), folder + separator + u"/usr/bin"_qs);
    helper().LoadLibraryFromPath(folder.toUpper());
    EXPECT_EQ(QString::fromLocal8Bit(qgetenv("PATH")), folder + separator + u"/usr/bin"_qs);
    qputenv("PATH", saved);
}

TEST_F(NotesTest, TwoHelpersOfOneProcessShareTheRuntimeUntilBothEnd)
{
    ASSERT_TRUE(start());
    CNotesHelper page;
    ASSERT_EQ(page.Initialise(false, platform::Registry::user(), kSettingsKey, u"NotesIni"_qs,
                              u"Vossa_Notes50.dll"_qs, u"Local"_qs),
              0);
    page.Terminate();
    DBHANDLE database = openDatabase("mail.nsf");
    EXPECT_EQ(api().NSFDbClose(database), NOERROR);
}

TEST_F(NotesTest, TheAddInJoinsExtMgrAddInsInCapitalsAndStaysThere)
{
    ASSERT_TRUE(start());
    helper().RegisterAddIn(false, QString());
    EXPECT_EQ(iniValue(iniPath(), u"EXTMGR_ADDINS"_qs), u"VOSSA_NOTES50.DLL"_qs);
    helper().UnregisterAddIn();
    EXPECT_EQ(iniValue(iniPath(), u"EXTMGR_ADDINS"_qs), u"VOSSA_NOTES50.DLL"_qs);

    api().OSSetEnvironmentVariable("EXTMGR_ADDINS", "other.dll, vossa_notes50.dll");
    helper().RegisterAddIn(false, QString());
    EXPECT_EQ(iniValue(iniPath(), u"EXTMGR_ADDINS"_qs), u"OTHER.DLL, VOSSA_NOTES50.DLL"_qs);
}

TEST_F(NotesTest, ThePasswordBlockIsWrittenOnceAndGoesWithTheAddIn)
{
    ASSERT_TRUE(start());
    helper().RegisterAddIn(true, u"sécret"_qs);
    auto block = platform::SharedSection::open(CNotesHelper::kPasswordBlockName,
                                               CNotesHelper::kPasswordBlockSize);
    ASSERT_TRUE(block);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(block->data())), "sécret");
    helper().RegisterAddIn(true, u"other"_qs);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(block->data())), "sécret");
    helper().UnregisterAddIn();
    EXPECT_EQ(block->data()[0], std::byte{0});
    block.reset();
    EXPECT_FALSE(platform::SharedSection::open(CNotesHelper::kPasswordBlockName, 0));
}

TEST_F(NotesTest, CheckDatabaseAsksForTheFormsOfTheDataTypes)
{
    ASSERT_TRUE(start());
    const struct
    {
        QString server;
        QString file;
        std::uint32_t flags;
        std::int32_t result;
    } cases[] = {
        {QString(), u"mail.nsf"_qs, 15, 0},
        {u"Local"_qs, u"mail.nsf"_qs, 64, 0},
        {QString(), u"names.nsf"_qs, 16, 0},
        {QString(), u"names.nsf"_qs, 15, CNotesHelper::kFormsMissing},
        {QString(), u"names.nsf"_qs, 0, 0},
        {QString(), u"missing.nsf"_qs, 16, 1},
        {u"Elsewhere"_qs, u"names.nsf"_qs, 16, 1},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(helper().CheckDatabase(entry.server, entry.file, QString(), entry.flags),
                  entry.result)
            << entry.file.toStdString() << " " << entry.flags;
    }
}

TEST_F(NotesTest, TextConvertsInPiecesWithoutSplittingACharacter)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(helper().StringToLmbcs(QString()).isEmpty());
    const QString ascii(30000, u'a');
    EXPECT_EQ(helper().StringToLmbcs(ascii).size(), 30000);
    QString mixed;
    for (int index = 0; index < 12000; ++index)
        mixed += u"ä€x"_qs;
    const QByteArray lmbcs = helper().StringToLmbcs(mixed);
    EXPECT_EQ(lmbcs, mixed.toUtf8());
    EXPECT_EQ(helper().LmbcsToString(lmbcs), mixed);
}
