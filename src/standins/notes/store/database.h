#pragma once

// A database: a folder with "database.json" (its replica id, the next note id, the unread
// tables) and one note file a note in "notes/". It is read whole when opened; every change is
// written at once, each file replaced atomically.

#include "notes/store/note.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>

namespace notesstore {

class Database
{
public:
    /// The database in that folder; a status when it is missing (ERR_NOEXIST), cannot be read
    /// (ERR_DBOPEN) or holds a damaged file (ERR_DAMAGED). The same object while one is held.
    static std::variant<std::shared_ptr<Database>, notes::STATUS> open(const QString& folder);
    /// A new empty database in a folder that holds none.
    static bool create(const QString& folder, const QString& title);

    const QString& folder() const { return m_folder; }
    const QString& title() const { return m_title; }
    const notes::DBID& replicaId() const { return m_replicaId; }

    /// Every note, deletion records included, by note id.
    const std::map<notes::NOTEID, Note>& notes() const { return m_notes; }
    const Note* find(notes::NOTEID id) const;
    const Note* findByUnid(const notes::UNID& unid) const;
    /// A design note of that class whose $TITLE is the name, or one of its "|" synonyms.
    const Note* findDesign(const QByteArray& name, notes::WORD noteClass) const;

    /// A new originator id for a note of this database.
    notes::ORIGINATORID newOid();
    /// Stores the note, giving a new note a note id, and stamps it modified now. False when the
    /// file could not be written; the database keeps the stored state then.
    bool save(Note& note);
    /// Why the last write of a file failed: ERR_DISK_FULL, or ERR_FILE for any other reason.
    notes::STATUS writeFailure() const { return m_writeFailure; }
    /// Turns the note into a deletion record.
    notes::STATUS remove(notes::NOTEID id);
    /// Changes the documents of a folder or view note, without stamping it.
    bool setEntries(notes::NOTEID folder, const std::set<notes::NOTEID>& entries);

    std::set<notes::NOTEID> unread(const QString& user) const;
    bool setUnread(const QString& user, const std::set<notes::NOTEID>& ids);

private:
    explicit Database(QString folder);
    notes::STATUS load();
    bool saveHeader();
    bool writeNote(const Note& note);
    bool replace(const QString& path, const QByteArray& bytes);
    QString notePath(notes::NOTEID id) const;

    QString m_folder;
    QString m_title;
    notes::DBID m_replicaId{};
    notes::NOTEID m_nextNoteId = 0;
    notes::DWORD m_nextSequence = 0;
    std::map<notes::NOTEID, Note> m_notes;
    std::map<QString, std::set<notes::NOTEID>> m_unread;
    notes::STATUS m_writeFailure = notes::ERR_FILE;
};

/// A moment as the runtime keeps it, now.
notes::TIMEDATE now();

} // namespace notesstore
