// What a mail from the phone needs after its save: its folder and its unread mark. Both are
// written after the save, since a new mail has no note id before it, so the mail is saved with
// marks of its own that name them, and the marks go once the folder and the unread table hold
// it. A run cut short in between leaves the marks, and the next run's Open files the mail then.
// Without them, a cut run would leave a mail from the phone's inbox in no folder, where no read
// finds it, or marked read that never was.

#include "sync/engines/notes/engine/synchapp.h"

#include "sync/engines/notes/engine/formulas.h"
#include "sync/engines/notes/engine/searchcallbacks.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace notesengine {

namespace {

/// The folder, as the phone names it, that the saved mail still has to enter.
constexpr char kFileIntoItem[] = "$FileInto";
/// The saved mail still has to enter the unread table.
constexpr char kMarkUnreadItem[] = "$MarkUnread";
constexpr const char16_t* kPendingFormula = u"@IsAvailable($FileInto) | @IsAvailable($MarkUnread)";
constexpr WORD kFolderClasses = NOTE_CLASS_VIEW | NOTE_CLASS_PRIVATE;
/// The folders that a mail leaves and enters none of.
const QString kFolderless[] = {u"<Draft>"_qs, u"<Sent>"_qs, u"<Outbox>"_qs};

WORD nameLength(const char* name)
{
    return WORD(std::strlen(name));
}

} // namespace

bool CSynchApp::marksPendingFiling(std::int16_t dataType, std::int16_t action, NOTEID id,
                                   NOTEHANDLE note)
{
    if (dataType != kEmail)
        return false;
    const bool files = action == kSynchAppAdd && !m_mailFolder.isEmpty()
                       && std::ranges::find(kFolderless, m_mailFolder) == std::end(kFolderless);
    const bool marksUnread = m_currentUnread && !m_readMark && m_unreadMark
                             && (id == 0 || !api().IDIsPresent(m_currentUnread, id));
    if (files)
        SetTextItem(note, kFileIntoItem, m_mailFolder, 0xFFFF);
    if (marksUnread)
        SetTextItem(note, kMarkUnreadItem, u"1"_qs, 0xFFFF);
    return files || marksUnread;
}

void CSynchApp::endPendingFiling(NOTEHANDLE note)
{
    // The mail is in its folder and in the current unread table now (its filing put it there);
    // the marks go only once the table is written.
    if (hasItem(note, kMarkUnreadItem)
        && !writeUnreadTable(databaseOf(kEmail), m_firstUnread, m_currentUnread))
        return;
    api().NSFItemDelete(note, kFileIntoItem, nameLength(kFileIntoItem));
    api().NSFItemDelete(note, kMarkUnreadItem, nameLength(kMarkUnreadItem));
    api().NSFNoteUpdate(note, 0);
}

bool CSynchApp::writeUnreadTable(DBHANDLE mail, DHANDLE first, DHANDLE current)
{
    const QByteArray user = StringToLmbcs(m_userName);
    return api().NSFDbSetUnreadNoteTable(mail, user.constData(), WORD(user.size()), 1, first,
                                         current)
           == NOERROR;
}

void CSynchApp::fileLeftPending()
{
    const DBHANDLE mail = databaseOf(kEmail);
    DHANDLE pending = NULLHANDLE;
    if (api().IDCreateTable(4, &pending) != NOERROR)
        return;
    runSearch(mail, QString::fromUtf16(kPendingFormula), nullptr, SearchInsertId, &pending);
    if (api().IDEntries(pending) > 0 && takeFoldersAndUnreadTable(mail)) {
        NOTEID id = 0;
        for (BOOL first = 1; api().IDScan(pending, first, &id); first = 0)
            fileLeftPending(mail, id);
    }
    api().IDDestroyTable(pending);
    dropFoldersAndUnreadTable();
}

bool CSynchApp::takeFoldersAndUnreadTable(DBHANDLE mail)
{
    m_folders.clear();
    runSearch(mail, QString::fromUtf16(formulas::kFolders), nullptr, CollectFoldersCallback,
              &m_folders, SEARCH_SUMMARY, kFolderClasses);
    const QByteArray user = StringToLmbcs(m_userName);
    return api().NSFDbGetUnreadNoteTable(mail, user.constData(), WORD(user.size()), 1,
                                         &m_currentUnread)
               == NOERROR
           && api().IDTableCopy(m_currentUnread, &m_firstUnread) == NOERROR;
}

void CSynchApp::dropFoldersAndUnreadTable()
{
    m_folders.clear();
    for (DHANDLE* table : {&m_firstUnread, &m_currentUnread}) {
        if (*table)
            api().OSMemFree(*table);
        *table = NULLHANDLE;
    }
    m_unreadChanged = false;
    m_mailFolder.clear();
    m_readMark = false;
    m_unreadMark = false;
}

void CSynchApp::fileLeftPending(DBHANDLE mail, NOTEID id)
{
    NOTEHANDLE note = NULLHANDLE;
    if (api().NSFNoteOpen(mail, id, OPEN_NOVERIFYDEFAULT, &note) != NOERROR)
        return;
    m_mailFolder.clear();
    GetItemText(note, kFileIntoItem, m_mailFolder, 0xFFFF);
    m_readMark = false;
    m_unreadMark = hasItem(note, kMarkUnreadItem);
    fileMail(note);
    endPendingFiling(note);
    api().NSFNoteClose(note);
}

} // namespace notesengine
