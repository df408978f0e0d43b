/*
 * Converts notes and bookmarks by building a fresh entry from a record: emptyCopy carries over
 * action, type and UID, then the properties are copied across renamed, filtered or with new ones
 * added. Plain-text notes take a separate pair of functions, which flatten a note into UTF-8 bytes
 * and split such bytes back into SUBJECT and BODY. Behaviour depends on state read from the
 * application on each call: client options, the sync session's store type, size limit and folder
 * lists, and the engine session's bookmark options. A null result means that there is nothing to
 * pass on, so callers must test for it.
 */
#include "recordconversions.h"

#include "synchapp2.h"

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/propertylist.h"
#include "syncmodel/vobject/valuetext.h"

#include <QStringList>

namespace duzezudaruzi {
namespace {

using syncmodel::CEntry;
using syncmodel::CvData;
using syncmodel::CvProperty;

constexpr std::uint16_t kTidyOnTheWayIn = 0x1000;
constexpr std::uint16_t kVNoteStore = 0x40;
constexpr std::uint16_t kPlainTextStore = 0x8;
constexpr std::uint32_t kFeedsEnabled = 0x10000;
constexpr int kUtf8 = 65001;

const QString kRoot = u"/"_qs;
const QString kFeedRoot = u"50000"_qs;
const QString kFeedFolderType = u"RSS_FOLDER"_qs;
const QString kCrLf = u"\r\n"_qs;

/// Names that a copy gives its properties in place of the record's.
struct Rename
{
    const char16_t* from;
    const char16_t* to;
};

// Despite its name this also guards the bookmark converters, which pass their own kind. The later
// code dereferences GetData() without a check and relies on this test having passed.
bool isNoteWithProperties(const CEntry* record, std::int32_t kind)
{
    return record && record->GetData() && record->GetData()->GetCount() > 0
           && record->GetType() == kind;
}

/// A new entry of the record's data type and kind with a copy of its UID.
std::unique_ptr<CEntry> emptyCopy(const CEntry& record)
{
    auto entry = std::make_unique<CEntry>(record.GetAction(), record.GetType());
    if (const CvProperty* uid = record.GetUid()) {
        // A UID the new entry already has is overwritten in place; otherwise one is created. A
        // record without a UID leaves the entry as its constructor made it.
        if (CvProperty* own = entry->GetUid()) {
            own->SetParameters(uid->GetParameters());
            own->SetValue(uid->GetValue());
        } else {
            entry->SetUid(
                std::make_unique<CvProperty>(u"UID"_qs, uid->GetParameters(), uid->GetValue()));
        }
    }
    return entry;
}

void addCopy(CEntry& entry, const CvProperty& property, const QString& name)
{
    entry.GetData()->AddProperty(
        std::make_unique<CvProperty>(name, property.GetParameters(), property.GetValue()));
}

/// The copy with the properties renamed as the list says.
std::unique_ptr<CEntry> renamedCopy(const CEntry& record, std::initializer_list<Rename> renames)
{
    auto entry = emptyCopy(record);
    const CvData& data = *record.GetData();
    for (int i = 0; i < data.GetCount(); ++i) {
        const CvProperty& property = *data.GetAt(i);
        QString name = property.GetName();
        // The loop goes on after a match, so a later pair sees the new name. Pairs must not chain:
        // with A to B followed by B to C, an A would end up as C.
        for (const Rename& rename : renames) {
            if (name == QString::fromUtf16(rename.from))
                name = QString::fromUtf16(rename.to);
        }
        addCopy(*entry, property, name);
    }
    return entry;
}

std::uint16_t storeTypeOf(const CSynchApp2& application)
{
    const CSMLSyncSession* session = application.GetSyncSession();
    // Without a session the result is 0, which equals neither store constant: notes then keep
    // SUBJECT on the way to the phone, and PlainTextToNote returns null.
    return session ? session->m_wDataType : 0;
}

/// The folder of the identifier in the session's bookmark folders, else in its feed folders.
syncmodel::CSyncMLFolderInfo* findFolder(CSMLSyncSession& session, const QString& uid,
                                         syncmodel::CSyncMLFolders** list)
{
    // The bookmark folders come first, so they win if both lists hold the identifier. The list
    // pointer is written only on a hit, and both results still belong to the session.
    for (syncmodel::CSyncMLFolders* folders :
         {session.m_pFolders.get(), session.m_pRssFolders.get()}) {
        if (!folders)
            continue;
        if (syncmodel::CSyncMLFolderInfo* folder = folders->FindByUID(uid)) {
            *list = folders;
            return folder;
        }
    }
    return nullptr;
}

bool isTopParent(const QString& parentUid)
{
    return parentUid.isEmpty() || parentUid == kRoot || parentUid == kFeedRoot;
}

} // namespace

std::unique_ptr<CEntry> NormaliseNoteToPhone(const CEntry* record, const CSynchApp2& application)
{
    if (!isNoteWithProperties(record, syncmodel::kVNote))
        return {};
    const auto options = std::uint16_t(application.GetClientOptions());
    const bool vNoteStore = storeTypeOf(application) == kVNoteStore;
    auto entry = vNoteStore
                     ? renamedCopy(*record, {{u"SUBJECT", u"SUMMARY"}, {u"DATE", u"LAST-MODIFIED"}})
                     : renamedCopy(*record, {{u"DATE", u"LAST-MODIFIED"}});
    // One option bit decides the direction in which tidying happens: clear, it is done here; set,
    // it is done in NormaliseNoteFromPhone. A note therefore is not tidied by both.
    if (!(options & kTidyOnTheWayIn))
        syncmodel::TidyPropertyList(*entry->GetData());
    // The source had at least one property, so the list can be empty here only through tidying.
    if (entry->GetData()->GetCount() == 0)
        return {};
    syncmodel::StripPositionIndexes(entry->GetData());
    return entry;
}

std::unique_ptr<CEntry> NormaliseNoteFromPhone(const CEntry* record, const CSynchApp2& application)
{
    if (!isNoteWithProperties(record, syncmodel::kVNote))
        return {};
    const auto options = std::uint16_t(application.GetClientOptions());
    auto entry = renamedCopy(*record, {{u"SUMMARY", u"SUBJECT"}, {u"LAST-MODIFIED", u"DATE"}});
    if (options & kTidyOnTheWayIn)
        syncmodel::TidyPropertyList(*entry->GetData());
    // Numbering has to follow the renaming, which can itself create repeats: a record with both
    // SUBJECT and SUMMARY now holds two SUBJECT properties.
    syncmodel::NumberRepeatedProperties(*entry->GetData(), false);
    return entry;
}

int NoteToPlainText(syncmodel::CByteStream& out, const CEntry* record,
                    const CSynchApp2& application)
{
    // Cleared before the checks, so a null record leaves an empty stream and not the bytes of an
    // earlier note.
    out.Clear();
    if (!record || !record->GetData())
        return 0;
    syncmodel::CvLineSplit split;
    const CvData& data = *record->GetData();
    for (int i = 0; i < data.GetCount(); ++i) {
        const CvProperty& property = *data.GetAt(i);
        if (property.GetName() == u"SUBJECT")
            split.SetHead(property.GetValue());
        else if (property.GetName() == u"BODY")
            split.SetTail(property.GetValue());
    }
    QString text = split.Join();
    // Shortening the line breaks before measuring matters, because the limit applies to the bytes
    // as sent: "a\r\nb" counts as 3 bytes, not 4.
    text.replace(kCrLf, u"\n"_qs);

    const CSMLSyncSession* session = application.GetSyncSession();
    // A limit of 0, also used when there is no session, means no limit.
    const int limit = session ? session->m_nMaxPropertySize[kNotePropertySize] : 0;
    QByteArray bytes;
    syncmodel::WideToCodePage(kUtf8, text, bytes, true);
    const bool cut = limit > 0 && bytes.size() > limit;
    if (cut) {
        bytes.clear();
        syncmodel::WideToCodePageLimited(kUtf8, text, bytes, limit, true);
    }
    // The limited conversion may stop short of the limit to keep a character whole, and the
    // minimum caps it in any case. The return value is the limit itself, so with a limit of 10 it
    // is 10 even if only 9 bytes were stored.
    out.Set(bytes.constData(), int(cut ? std::min<qsizetype>(bytes.size(), limit) : bytes.size()));
    return cut ? limit : 0;
}

std::unique_ptr<CEntry> PlainTextToNote(const syncmodel::CByteStream* bytes, const QString* uid,
                                        const CSynchApp2& application, std::int16_t action)
{
    if (storeTypeOf(application) != kPlainTextStore || !bytes || !uid)
        return {};
    // Only the low byte of the action is kept, so 0x0102 becomes 2.
    auto entry = std::make_unique<CEntry>(std::int16_t(action & 0xFF), syncmodel::kVNote);
    entry->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), *uid));
    // An empty text is still a note: the caller gets an entry with a UID and no properties,
    // whereas a null stream gave null above.
    if (bytes->IsEmpty())
        return entry;

    QString text;
    syncmodel::CodePageToWide(
        kUtf8, QByteArrayView(reinterpret_cast<const char*>(bytes->GetData()), bytes->GetLength()),
        text, false);
    // The writer's paragraph and line separators are line breaks again.
    text.replace(QChar(0x2029), kCrLf);
    text.replace(QChar(0x2028), kCrLf);
    // Lone line feeds are widened only if no CR LF is present, since the replacement would
    // otherwise turn "\r\n" into "\r\r\n". The separators must already be converted, as they count
    // as CR LF here.
    if (!text.contains(kCrLf) && text.contains(u'\n'))
        text.replace(u"\n"_qs, kCrLf);
    const syncmodel::CvLineSplit split(&text);
    entry->GetData()->AddProperty(
        std::make_unique<CvProperty>(u"SUBJECT"_qs, QString(), split.GetHead()));
    // SUBJECT is added even when empty, but BODY only when there is text after the first line.
    if (!split.GetTail().isEmpty()) {
        entry->GetData()->AddProperty(
            std::make_unique<CvProperty>(u"BODY"_qs, QString(), split.GetTail()));
    }
    return entry;
}

std::unique_ptr<CEntry> NormaliseBookmarkToPhone(const CEntry* record)
{
    if (!isNoteWithProperties(record, syncmodel::kVBookmark))
        return {};
    static const QStringList kFolderProperties{u"X-VOSSA-TYPE"_qs, u"X-VOSSA-PARENT-UID"_qs,
                                               u"X-VOSSA-PARENTPATH"_qs};
    // If the record held nothing but folder properties, the result is an entry without properties,
    // not null.
    auto entry = emptyCopy(*record);
    const CvData& data = *record->GetData();
    for (int i = 0; i < data.GetCount(); ++i) {
        const CvProperty& property = *data.GetAt(i);
        if (!kFolderProperties.contains(property.GetName()))
            addCopy(*entry, property, property.GetName());
    }
    return entry;
}

std::unique_ptr<CEntry> NormaliseBookmarkFromPhone(CEntry* record, const QString& parentUid,
                                                   const CSynchApp2& application)
{
    const CSMLEngineSession* engineSession = application.GetEngineSession();
    const std::uint32_t flags =
        engineSession ? engineSession->m_SynchSetup.GetBookmarkOptions() : 0;
    CSMLSyncSession* session = application.GetSyncSession();
    if (!isNoteWithProperties(record, syncmodel::kVBookmark))
        return {};
    auto entry = emptyCopy(*record);

    syncmodel::CSyncMLFolders* folders = nullptr;
    // Top-level parents are not looked up, so parent stays null for them as well as for an unknown
    // folder. Whenever parent is set, folders points to the list that holds it.
    syncmodel::CSyncMLFolderInfo* parent =
        session && !isTopParent(parentUid) ? findFolder(*session, parentUid, &folders) : nullptr;
    QString type = u"BOOKMARK"_qs;
    if (session && !parentUid.isEmpty() && parentUid != kRoot) {
        // The feed root is compared by identifier because it was not looked up. A parent found in
        // neither list leaves the type at BOOKMARK.
        if (parentUid == kFeedRoot || (parent && parent->FolderType == kFeedFolderType))
            type = u"RSS_FEED"_qs;
    }
    // This return comes before the loop that edits TITLE, so a refused feed leaves the record
    // untouched. With no engine session the flags are 0 and feeds are refused.
    if (!(flags & kFeedsEnabled) && type == u"RSS_FEED")
        return {};

    CvData& data = *entry->GetData();
    data.AddProperty(std::make_unique<CvProperty>(u"X-VOSSA-TYPE"_qs, QString(), type));
    data.AddProperty(std::make_unique<CvProperty>(u"X-VOSSA-PARENT-UID"_qs, QString(),
                                                  isTopParent(parentUid) ? QString() : parentUid));
    // Three outcomes: a top-level parent gives the path "\", a known folder gives its path from
    // the list, and an unknown one gives no path property though its UID was written above.
    if (isTopParent(parentUid)) {
        data.AddProperty(
            std::make_unique<CvProperty>(u"X-VOSSA-PARENTPATH"_qs, QString(), u"\\"_qs));
    } else if (parent) {
        data.AddProperty(std::make_unique<CvProperty>(u"X-VOSSA-PARENTPATH"_qs, QString(),
                                                      folders->GetPath(parentUid)));
    }

    // Both point into the record's own list and are held back so that TITLE and then URL end the
    // new list, whatever their order in the record. If a name repeats, the last one is kept.
    const CvProperty* title = nullptr;
    const CvProperty* url = nullptr;
    CvData& source = *record->GetData();
    for (int i = 0; i < source.GetCount(); ++i) {
        CvProperty& property = *source.GetAt(i);
        const QString& name = property.GetName();
        if (name == u"BEGIN" || name == u"X-IRMC-URL" || name == u"END")
            continue;
        if (name == u"TITLE") {
            // The value is changed in the record itself, which is why the parameter is not const:
            // "a\b" becomes "ab" there and in the copy.
            property.SetValue(QString(property.GetValue()).remove(u'\\'));
            title = &property;
        } else if (name == u"URL") {
            url = &property;
        } else {
            addCopy(*entry, property, name);
        }
    }
    for (const CvProperty* held : {title, url}) {
        if (held)
            addCopy(*entry, *held, held->GetName());
    }
    syncmodel::NumberRepeatedProperties(data, false);
    return entry;
}

} // namespace duzezudaruzi
