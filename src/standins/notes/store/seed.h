#pragma once

// New data folders and made-up documents, for `vnotes` and the tests.

#include "notes/store/database.h"
#include "notes/store/datafolder.h"

#include <QDate>
#include <QString>

namespace notesstore {

/// The databases of a new data folder.
inline const QString kContactsFile = u"names.nsf"_qs;
inline const QString kMailFile = u"mail.nsf"_qs;
inline const QString kMailBoxFile = u"mail.box"_qs;

/// A data folder with its notes.ini, an id of the user without a password, the contacts
/// database with the person form, the mail database (mail, calendar and to-dos) with its forms,
/// the folders "($Inbox)" and "($Trash)" and the view "($Alarms)", and the outgoing mail box.
/// False when any of them exists already or cannot be written.
bool createDataFolder(const QString& iniPath, const QString& userName);

struct SeedCounts
{
    int persons = 0;
    int appointments = 0;
    int todos = 0;
    int memos = 0;
};

/// Adds that many documents: persons to the contacts database, appointments (each third with an
/// alarm), to-dos and Inbox memos (unread, each third with an attachment) to the mail database,
/// their dates around `today`.
bool seedDataFolder(const NotesIni& ini, const SeedCounts& counts, const QDate& today);

/// An item of one text, flagged as a summary item.
Item textItem(const QByteArray& name, const QString& text);

} // namespace notesstore
