#pragma once

// One note of a database: its identity, class, modified time and typed items, with the bytes of
// its attached files. A note file holds it as JSON, written so that a person can read and edit
// it: texts, lists, numbers and times as themselves, other items as Base64 of their bytes.

#include "notes/notesapi.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace notesstore {

struct Item
{
    /// As it was written; items are found by name in any letter case.
    QByteArray name;
    notes::WORD type = notes::TYPE_TEXT;
    notes::WORD flags = 0;
    /// The value's bytes in the runtime's form, without the type word.
    QByteArray value;
};

struct Note
{
    notes::NOTEID id = 0;
    notes::ORIGINATORID oid{};
    notes::WORD noteClass = notes::NOTE_CLASS_DOCUMENT;
    notes::TIMEDATE modified{};
    /// A deletion record: the note id and identity stay, the items are gone.
    bool deleted = false;
    std::vector<Item> items;
    /// The files attached to the note, by object id.
    std::map<notes::DWORD, QByteArray> objects;
    /// The documents of a folder or view note.
    std::set<notes::NOTEID> entries;

    Item* find(const QByteArray& name);
    const Item* find(const QByteArray& name) const;
    /// Every item of that name, in order.
    std::vector<std::size_t> indexesOf(const QByteArray& name) const;
    void remove(const QByteArray& name);
    /// The text of a text item, or the first entry of a text list.
    std::optional<QByteArray> text(const QByteArray& name) const;
    notes::DWORD nextObjectId() const;
};

bool sameName(const QByteArray& first, const QByteArray& second);

/// The UNID as 32 hexadecimal digits.
QString unidText(const notes::UNID& unid);
std::optional<notes::UNID> unidFromText(const QString& text);

/// The note file's bytes.
QByteArray writeNote(const Note& note);
/// None when the bytes are not a note file: damaged JSON, a missing field, a value that does not
/// fit its type.
std::optional<Note> readNote(const QByteArray& bytes);

} // namespace notesstore
