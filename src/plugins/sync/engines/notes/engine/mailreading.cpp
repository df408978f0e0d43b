// Reading mail: the folders of the mail database, the selection of the enabled folders' mail in
// the window, the read marks, and mail documents as versit message entries with their files.

#include "sync/engines/notes/engine/synchapp.h"

#include "engineshell/entrynames.h"
#include "sync/engines/notes/engine/enginetexts.h"
#include "sync/engines/notes/engine/formulas.h"
#include "sync/engines/notes/engine/searchcallbacks.h"
#include "sync/engines/notes/records/compositerecords.h"

#include "syncapi/logtypes.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/valuetext.h"

#include <QFile>

#include <cmath>
#include <cstring>

namespace notesengine {

using namespace syncmodel;

namespace {

constexpr std::uint32_t kDraftFolderBit = 0x01;
constexpr std::uint32_t kOutboxFolderBit = 0x02;
constexpr std::uint32_t kSentFolderBit = 0x04;
constexpr std::uint32_t kInboxFolderBit = 0x08;
constexpr std::int16_t kDiagnostics = 0x1000;
constexpr WORD kFolderClasses = NOTE_CLASS_VIEW | NOTE_CLASS_PRIVATE;
const QString kInbox = u"<Inbox>"_qs;
const QString kSentFolder = u"<Sent>"_qs;
const QString kDraft = u"<Draft>"_qs;
const QString kOutbox = u"<Outbox>"_qs;

const QString kMailForms[] = {u"Memo"_qs,           u"Reply"_qs,           u"Reply With History"_qs,
                              u"Phone Message"_qs,  u"Delivery Report"_qs, u"NonDelivery Report"_qs,
                              u"Return Receipt"_qs, u"Notice"_qs};

QString withForms(const char16_t* formula)
{
    QString text = QString::fromUtf16(formula);
    for (int index = 0; index < 8; ++index)
        text.replace(u"%"_qs + QString::number(index + 1), kMailForms[index]);
    return text;
}

std::uint32_t folderBit(const QString& folder)
{
    if (folder == kDraft)
        return kDraftFolderBit;
    if (folder == kOutbox)
        return kOutboxFolderBit;
    if (folder == kSentFolder)
        return kSentFolderBit;
    if (folder == kInbox)
        return kInboxFolderBit;
    return 0;
}

/// The search of the mail without a date: every draft while the drafts take part, and while
/// only the outbox does, the drafts that wait to be sent; none otherwise.
QString draftsFormula(std::uint32_t folderMask)
{
    if (folderMask & kDraftFolderBit)
        return withForms(formulas::kDrafts);
    if (folderMask & kOutboxFolderBit)
        return u"(%1) & %2"_qs.arg(withForms(formulas::kDrafts),
                                   QString::fromUtf16(formulas::kWaitingToBeSent));
    return {};
}

/// Adds the documents of both tables to the target.
void addIntersection(DHANDLE target, DHANDLE first, DHANDLE second)
{
    const auto& api = CSynchApp::api();
    DHANDLE both = NULLHANDLE;
    if (api.IDTableIntersect(first, second, &both) == NOERROR) {
        api.IDInsertTable(target, both);
        api.IDDestroyTable(both);
    }
}

/// Whether a mail of that many bytes is too large to go to the phone; a limit of 0 is no limit.
bool overMemoLimit(qint64 total, std::int32_t memoLimit)
{
    return memoLimit != 0 && total > memoLimit;
}

} // namespace

QString CSynchApp::MapFolderName(const QString& title)
{
    const qsizetype bar = title.indexOf(u'|');
    const QString name = bar < 0 ? title : title.left(bar);
    if (name == u"($Alarms)"_qs || name == u"($Trash)"_qs)
        return {};
    if (name == u"($Inbox)"_qs)
        return kInbox;
    return name;
}

void CSynchApp::selectMail(const TIMEDATE& since)
{
    const DBHANDLE mail = databaseOf(kEmail);
    const CSynchSetup& settings = mainSettings();
    const std::uint32_t folderMask = settings.GetFolderMask();
    m_folders.clear();
    FolderInfoArray selected;
    FolderInfoArray others;

    const QByteArray user = StringToLmbcs(m_userName);
    api().NSFDbGetUnreadNoteTable(mail, user.constData(), WORD(user.size()), 1, &m_currentUnread);
    api().IDTableCopy(m_currentUnread, &m_firstUnread);

    FolderInfoArray found;
    const STATUS folders =
        runSearch(mail, QString::fromUtf16(formulas::kFolders), nullptr, CollectFoldersCallback,
                  &found, SEARCH_SUMMARY, kFolderClasses);
    if (folders == ERR_FORMULA_COMPILATION && progress()
        && (library().environment().GetLoggingLevel() & kDiagnostics))
        progress()->LogEx(kLogDbg, 0, 0, 0, u"NOTES50->ReadSource(EMAIL)"_qs,
                          u"NSFFormulaCompile Failed"_qs, QString());
    for (auto& folder : found) {
        const QString name = MapFolderName(LmbcsToString(folder->title()));
        if (name.isEmpty())
            continue;
        if (name == kInbox && (folderMask & kInboxFolderBit))
            selected.push_back(std::move(folder));
        else
            others.push_back(std::move(folder));
    }
    if (progress()) {
        progress()->SetRange(0, std::int16_t(selected.size() + 3));
        progress()->SetValue(0);
    }
    int stage = 0;
    const auto advance = [&] {
        if (progress())
            progress()->SetValue(std::int16_t(++stage));
    };

    CDateTime today;
    GetCurrentDateTime(today, false);
    CDateTime start;
    const QString startText = settings.GetStartTimeText(kEmail);
    ParseIsoDateTime(&startText, start);
    const long back = long(std::floor(double(today.GetDate().SecondsSince(start)) / 86400.0 + 0.5));
    const QString formula =
        withForms(formulas::kMailInWindow).replace(u"%9"_qs, QString::number(back));
    STATUS status = NOERROR;
    for (int search = 0; search < 2; ++search) {
        m_firstSearch = search == 0;
        status = runSearch(mail, formula, search == 0 ? nullptr : &since, SearchCollectMail, this);
    }
    m_firstSearch = false;
    advance();

    const DHANDLE oldMatching = m_tables.matching[kEmail];
    const DHANDLE oldOther = m_tables.other[kEmail];
    api().IDCreateTable(4, &m_tables.matching[kEmail]);
    api().IDCreateTable(4, &m_tables.other[kEmail]);
    for (const auto& [table, formula] :
         {std::pair{&m_drafts, draftsFormula(folderMask)},
          std::pair{&m_sent,
                    folderMask & kSentFolderBit ? withForms(formulas::kSent) : QString()}}) {
        if (!*table)
            api().IDCreateTable(4, table);
        if (formula.isEmpty())
            continue;
        runSearch(mail, formula, nullptr, SearchInsertId, table);
        addIntersection(m_tables.matching[kEmail], oldMatching, *table);
        addIntersection(m_tables.other[kEmail], oldOther, *table);
    }
    advance();
    for (auto& folder : selected) {
        readFolder(*folder, oldMatching, oldOther);
        m_folders.push_back(std::move(folder));
        advance();
    }
    for (auto& folder : others)
        m_folders.push_back(std::move(folder));
    api().IDDestroyTable(oldMatching);
    api().IDDestroyTable(oldOther);
    m_attachments.clear();
    if (progress()) {
        progress()->SetRange(0, 0);
        progress()->SetValue(0);
    }
    m_selectionStatus[kEmail] = status;
}

void CSynchApp::readFolder(CFolderInfo& folder, DHANDLE oldMatching, DHANDLE oldOther)
{
    const DBHANDLE mail = databaseOf(kEmail);
    HCOLLECTION collection = NULLHANDLE;
    if (api().NIFOpenCollection(mail, mail, folder.noteId(), 0, NULLHANDLE, &collection, nullptr,
                                nullptr, nullptr, nullptr)
        != NOERROR)
        return;
    COLLECTIONPOSITION position{};
    WORD signal = 0;
    do {
        DHANDLE buffer = NULLHANDLE;
        DWORD returned = 0;
        if (api().NIFReadEntries(collection, &position, NAVIGATE_NEXT, 1, NAVIGATE_NEXT, 0xFFFF,
                                 READ_MASK_NOTEID, &buffer, nullptr, nullptr, &returned, &signal)
            != NOERROR)
            break;
        const auto* ids = buffer ? static_cast<const NOTEID*>(api().OSLockObject(buffer)) : nullptr;
        for (DWORD index = 0; ids && index < returned; ++index) {
            const NOTEID id = ids[index];
            api().IDInsert(folder.table(), id, nullptr);
            if (api().IDIsPresent(m_drafts, id) || api().IDIsPresent(m_sent, id))
                continue;
            if (api().IDIsPresent(oldOther, id))
                api().IDInsert(m_tables.other[kEmail], id, nullptr);
            else if (api().IDIsPresent(oldMatching, id))
                api().IDInsert(m_tables.matching[kEmail], id, nullptr);
        }
        if (buffer)
            api().OSMemFree(buffer);
    } while (signal & SIGNAL_MORE_TO_DO);
    api().NIFCloseCollection(collection);
}

QString CSynchApp::folderOf(NOTEID id, const QString& guess) const
{
    if (!guess.isEmpty())
        return guess;
    for (const auto& folder : m_folders) {
        if (api().IDIsPresent(folder->table(), id))
            return MapFolderName(LmbcsToString(folder->title()));
    }
    return kInbox;
}

int CSynchApp::MailStatusToEntry(NOTEHANDLE note, CEntry& entry, std::int16_t dataType)
{
    if (dataType != kEmail)
        return 1;
    NOTEID id = 0;
    api().NSFNoteGetInfo(note, _NOTE_ID, &id);
    entry.SetUid(
        std::make_unique<CvProperty>(u"UID"_qs, QString(), QString::number(id, 16).toUpper()));
    TIMEDATE time{};
    QString folder;
    if (api().NSFItemGetTime(note, "DeliveredDate", &time))
        folder = folderOf(id, {});
    else if (api().NSFItemGetTime(note, "PostedDate", &time))
        folder = kSentFolder;
    else if (TIME since{}; waitsToBeSent(note, since))
        folder = kOutbox;
    else
        folder = kDraft;
    if (!(mainSettings().GetFolderMask() & folderBit(folder)))
        folder.clear();
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(u"FOLDER"_qs, QString(), folder));
    const bool unread = m_currentUnread && api().IDIsPresent(m_currentUnread, id);
    entry.GetData()->AddProperty(
        std::make_unique<CvProperty>(u"STATUS"_qs, QString(), unread ? u"UNREAD"_qs : u"READ"_qs));
    return 0;
}

int CSynchApp::mailToEntry(NOTEHANDLE note, CEntry& entry, bool skipContent, bool reading,
                           bool& sizeExceeded)
{
    const CSynchSetup& settings = mainSettings();
    const bool excluded = settings.GetExcludeAttachments() != 0;
    const std::int32_t memoLimit = settings.GetMemoLimit();
    NOTEID id = 0;
    api().NSFNoteGetInfo(note, _NOTE_ID, &id);
    if (!skipContent && settings.GetBodyLimit() > 0) {
        qint64 total = 0;
        if (!excluded && api().NSFNoteHasObjects(note, nullptr)) {
            forEachFile(note, [&](BLOCKID, const FileObjectName& file) {
                if (!overMemoLimit(total, memoLimit))
                    total += file.size;
            });
        }
        QString body;
        if (!overMemoLimit(total, memoLimit) && hasItem(note, "Body"))
            total += ReadItemText(note, "Body", body);
        sizeExceeded = overMemoLimit(total, memoLimit);
        if (sizeExceeded)
            return 1;
    }
    QString text;
    ReadItemText(note, "Subject", text);
    addText(entry, u"SUBJECT"_qs, {}, text);

    TIME date{};
    QString folder;
    if (timeOf(note, "DeliveredDate", date)) {
    } else if (timeOf(note, "PostedDate", date)) {
        folder = kSentFolder;
    } else if (waitsToBeSent(note, date)) {
        // Until the close of the run that wrote it sends it, or of the next, when that run
        // was cut short.
        folder = kOutbox;
    } else {
        api().NSFNoteGetInfo(note, _NOTE_MODIFIED, &date.GM);
        folder = m_mailFolder == kOutbox ? kOutbox : kDraft;
    }
    TimeToText(date, text, false, false, false);
    addText(entry, u"DATE"_qs, {}, text);
    folder = folderOf(id, folder);
    if (reading) {
        if (!(settings.GetFolderMask() & folderBit(folder)))
            return 1;
    }
    addText(entry, u"FOLDER"_qs, {}, folder);
    const bool unread = m_currentUnread && api().IDIsPresent(m_currentUnread, id);
    addText(entry, u"STATUS"_qs, {}, unread ? u"UNREAD"_qs : u"READ"_qs);
    GetItemText(note, "Importance", text, 1024);
    addText(entry, u"PRIORITY"_qs, {},
            text.startsWith(u'1')   ? u"1"_qs
            : text.startsWith(u'3') ? u"3"_qs
                                    : u"2"_qs);
    ReadNameList(note, "From", text);
    addText(entry, u"FROM"_qs, {}, text);
    for (const auto& [item, draftItem, property] :
         {std::tuple{"SendTo", "EnterSendTo", u"TO"}, std::tuple{"CopyTo", "EnterCopyTo", u"CC"},
          std::tuple{"BlindCopyTo", "EnterBlindCopyTo", u"BCC"}}) {
        ReadNameList(note, item, text);
        if (text.isEmpty())
            ReadNameList(note, draftItem, text);
        addText(entry, QString::fromUtf16(property), {}, text);
    }
    if (!skipContent && settings.GetBodyLimit() > 0) {
        ReadItemText(note, "Body", text);
        addText(entry, u"BODY"_qs, {}, text);
    }
    if (!skipContent && !excluded && api().NSFNoteHasObjects(note, nullptr))
        addAttachments(note, entry, id, reading);
    return 0;
}

AttachInfoArray CSynchApp::collectShownFiles(NOTEHANDLE note, NOTEID id)
{
    AttachInfoArray shown;
    BLOCKID item{}, value{};
    WORD type = 0;
    DWORD length = 0;
    for (STATUS status = api().NSFItemInfo(note, "Body", 4, &item, &type, &value, &length);
         status == NOERROR;) {
        api().EnumCompositeBuffer(value, length, CollectAttachmentsCallback, &shown);
        const BLOCKID previous = item;
        status = api().NSFItemInfoNext(note, previous, "Body", 4, &item, &type, &value, &length);
    }
    for (std::size_t index = 0; index < shown.size(); ++index) {
        shown[index].noteId = id;
        shown[index].duplicate = 1;
        for (std::size_t before = 0; before < index; ++before)
            shown[index].duplicate +=
                shown[before].shownName.compare(shown[index].shownName, Qt::CaseInsensitive) == 0;
    }
    return shown;
}

void CSynchApp::addAttachments(NOTEHANDLE note, CEntry& entry, NOTEID id, bool reading)
{
    AttachInfoArray shown = collectShownFiles(note, id);
    BOOL isSigned = 0, sealed = 0;
    api().NSFNoteIsSignedOrSealed(note, &isSigned, &sealed);
    forEachFile(note, [&](BLOCKID item, const FileObjectName& file) {
        auto record = std::find_if(shown.begin(), shown.end(), [&](const CAttachInfo& info) {
            return info.storedName.compare(file.name, Qt::CaseInsensitive) == 0;
        });
        if (record == shown.end()) {
            CAttachInfo info;
            info.noteId = id;
            info.storedName = file.name;
            info.shownName = file.name;
            for (const CAttachInfo& other : shown)
                info.duplicate += other.shownName.compare(file.name, Qt::CaseInsensitive) == 0;
            shown.push_back(info);
            record = shown.end() - 1;
        }
        const QString name = LmbcsToString(record->shownName);
        QString parameters;
        QString value;
        bool extracted = false;
        if (sealed) {
            LogEntryWarning(kSealedAttachmentText, kEmail, entry, name);
        } else {
            const QByteArray path = StringToLmbcs(m_attachmentPath);
            if (api().NSFNoteExtractFile(note, item, path.constData(), nullptr) == NOERROR) {
                QFile extractedFile(m_attachmentPath);
                if (extractedFile.open(QIODevice::ReadOnly)) {
                    const QByteArray bytes = extractedFile.read(file.size);
                    BuildAttachmentNameParameter(parameters, name, u"VALUE=BINARY2"_qs);
                    value = MakeBinaryValue(name, bytes);
                    extracted = true;
                }
            }
            QFile::remove(m_attachmentPath);
        }
        if (!extracted) {
            BuildAttachmentNameParameter(parameters, name, u"VALUE=URL"_qs);
            value = name;
        }
        if (record->duplicate > 1)
            parameters += u";"_qs + QString::number(record->duplicate);
        if (!parameters.contains(u"CHARSET=UTF-8"_qs))
            parameters += u";CHARSET=UTF-8"_qs;
        entry.GetData()->AddProperty(std::make_unique<CvProperty>(u"ATTACH"_qs, parameters, value));
    });
    if (reading)
        m_attachments.insert(m_attachments.end(), shown.begin(), shown.end());
}

void CSynchApp::LogEntryWarning(int text, std::int16_t dataType, const CEntry& entry,
                                const QString& detail)
{
    if (!progress())
        return;
    const QString title = u"%1 %2\n%3"_qs.arg(
        string(kApplicationText), engineshell::GetEntryTypeName(dataType, library().resources()),
        detail.isEmpty() ? engineshell::GetEntrySummary(entry, dataType) : detail);
    const QString message = string(text);
    if (!message.isEmpty())
        progress()->LogEx(8, 0, 0, 0, title, message, QString());
}

} // namespace notesengine
