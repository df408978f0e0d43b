/*
 * Creates a data folder for the test user and stores the path of its notes.ini in the user's
 * registry settings, where the helper looks it up. Tests then reach the databases in two ways:
 * through the runtime's functions, which need a successful start() first, or through a dump made
 * by vnotes in a process of its own. TearDown ends the runtime.
 */
#include "notesfixture.h"

#include "notes/store/seed.h"

#include "support/process.h"

#include "platform/folders.h"
#include "platform/registry.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace notestest {

void NotesTest::SetUp()
{
    m_iniPath = platform::knownFolder(platform::Folder::LocalAppData) + u"/Notes/Data/notes.ini"_qs;
    ASSERT_TRUE(notesstore::createDataFolder(m_iniPath, kUser));
    ASSERT_TRUE(platform::Registry::user().setString(kSettingsKey, u"NotesIni"_qs, m_iniPath));
}

void NotesTest::TearDown()
{
    m_helper.Terminate();
}

bool NotesTest::start()
{
    // Initialise reports success as 0.
    return m_helper.Initialise(false, platform::Registry::user(), kSettingsKey, u"NotesIni"_qs,
                               u"Vossa_Notes50.dll"_qs, u"Local"_qs)
           == 0;
}

QString NotesTest::dataFolder() const
{
    return QFileInfo(m_iniPath).absolutePath();
}

QJsonArray NotesTest::notesOf(const QString& database) const
{
    const auto dumped =
        support::run(u"vnotes"_qs, {u"dump"_qs, u"--ini="_qs + m_iniPath, database});
    EXPECT_EQ(dumped.exitCode, 0) << dumped.errors.constData();
    return QJsonDocument::fromJson(dumped.output)[u"notes"_qs].toArray();
}

// The caller owns the handle and closes it.
notes::DBHANDLE NotesTest::openDatabase(const char* file)
{
    notes::DBHANDLE database = notes::NULLHANDLE;
    EXPECT_EQ(api().NSFDbOpen(file, &database), notes::NOERROR) << file;
    return database;
}

notes::NOTEID NotesTest::addDocument(notes::DBHANDLE database,
                                     const std::vector<std::pair<const char*, const char*>>& texts)
{
    notes::NOTEHANDLE note = notes::NULLHANDLE;
    EXPECT_EQ(api().NSFNoteCreate(database, &note), notes::NOERROR);
    // The length leaves out the closing zero and must fit a WORD.
    for (const auto& [name, text] : texts)
        api().NSFItemSetText(note, name, text, notes::WORD(std::strlen(text)));
    EXPECT_EQ(api().NSFNoteUpdate(note, 0), notes::NOERROR);
    notes::NOTEID id = 0;
    // A new note gets its id when it is saved, so the id is read after the update.
    api().NSFNoteGetInfo(note, notes::_NOTE_ID, &id);
    api().NSFNoteClose(note);
    return id;
}

} // namespace notestest
