#pragma once

// A data folder of the notes runtime in the test's root, named as the engine's setting names
// it, and a helper that starts the runtime from it.

#include "notes/noteshelper.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QString>

namespace notestest {

inline const QString kSettingsKey = u"Software\\Kavrel\\Quenlo\\Settings"_qs;
inline const QString kUser = u"CN=Ada Lovelace/O=Kavrel"_qs;

class NotesTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts the runtime through the helper, with the data folder's notes.ini.
    bool start();
    const notes::NotesFunctions& api() const { return m_helper.api(); }
    notes::CNotesHelper& helper() { return m_helper; }
    QString iniPath() const { return m_iniPath; }
    QString dataFolder() const;

    /// The notes of a database of the data folder, deletion records included, as vnotes dumps
    /// them.
    QJsonArray notesOf(const QString& database) const;
    /// Opens a database of the data folder; fails the test when it does not open.
    notes::DBHANDLE openDatabase(const char* file);
    /// A new saved document with these text items.
    notes::NOTEID addDocument(notes::DBHANDLE database,
                              const std::vector<std::pair<const char*, const char*>>& texts);

private:
    QString m_iniPath;
    notes::CNotesHelper m_helper;
};

} // namespace notestest
