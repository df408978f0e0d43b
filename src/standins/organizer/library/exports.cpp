// The Organizer programming library over files of the suite's own Organizer format.

#include "handles.h"

#include "organizer/store/fieldschema.h"

#include "organizer/insertlayout.h"
#include "organizer/orgapi.h"

#include "faults/store/storefaults.h"

#include "platform/codepage.h"
#include "platform/export.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstring>
#include <mutex>
#include <optional>

using namespace organizer;
using namespace orgstore;

namespace orgapi32 {

namespace {

constexpr std::int32_t kVersion = 0x600;
constexpr char kProductName[] = "Organizer";
// insert sets this field to 0 in new records other than address and notepad ones, and
// OrgAPIAlarmInsert sets it to 1.
constexpr std::int32_t kAlarmFlagField = 3;
constexpr std::int32_t kNotepadDateField = 12;
/// Reminder fields: reference time, offset, before flag, texts, number, unit.
constexpr std::int32_t kReminderTime = 2;
constexpr std::int32_t kReminderOffset = 4;
constexpr std::int32_t kReminderBefore = 5;
constexpr std::int32_t kReminderText1 = 6;
constexpr std::int32_t kReminderText2 = 7;
constexpr std::int32_t kReminderNumber = 9;
constexpr std::int32_t kReminderUnit = 12;
/// OrgAPIInit's errors for a post office that cannot be reached, whose shared files another
/// program holds, and whose shared files are damaged.
constexpr std::int32_t kPostOfficeUnreachable = -4;
constexpr std::int32_t kPostOfficeInUse = 48;
constexpr std::int32_t kPostOfficeDamaged = 50;

// The state that the exported functions share. The mutex guards both the handles and the error,
// and it is not recursive: a function that holds it must not call an export that takes it. The
// helpers that are passed a `Library&` expect their caller to hold it already.
struct Library
{
    std::mutex mutex;
    HandleTable handles;
    // Not every failure is kept here: OrgAPISectionOpen, for one, returns 0 or -1 and leaves the
    // earlier code standing.
    std::int32_t lastError = 0;
};

Library& library()
{
    // Built on the first call, and the language makes that first call safe between threads.
    static Library state;
    return state;
}

// Objects refer to each other by handle, not by pointer, so each use looks the handle up again and
// a closed file shows up as null.
FileObject* fileOfSection(Library& state, const SectionObject& section)
{
    return state.handles.get<FileObject>(section.file);
}

/// The file that an open record lies in; none once its section or file is closed.
FileObject* fileOfRecord(Library& state, const RecordObject& record)
{
    const SectionObject* section = state.handles.get<SectionObject>(record.section);
    return section ? fileOfSection(state, *section) : nullptr;
}

// Follows the record's section handle and then its slot. `sectionOut` is left as it was when the
// section is closed, so callers set it to null first; it can be filled although the record itself
// is gone.
OrgRecord* recordOf(Library& state, RecordObject& record, SectionObject** sectionOut = nullptr)
{
    SectionObject* section = state.handles.get<SectionObject>(record.section);
    if (!section)
        return nullptr;
    if (sectionOut)
        *sectionOut = section;
    return section->section->recordAt(record.slot);
}

/// What a write to the file answers now: 0 when it may go ahead, else the error that
/// `OrgAPIGetErrorCode` gives. Either is kept, so that a write that goes ahead leaves no
/// error of an earlier one behind. A slow file waits first.
std::int32_t writeRefusal(Library& state, const FileObject& file)
{
    const standinfaults::StoreFaults faults = standinfaults::enterStore(file.file->path());
    // A file that is both locked and full answers as in use.
    const std::int32_t refusal = faults.locked ? kFileInUse : faults.full ? kDiskFull : 0;
    state.lastError = refusal;
    return refusal;
}

/// The same for a write through an open record.
std::int32_t writeRefusal(Library& state, const SectionObject& section)
{
    const FileObject* file = fileOfSection(state, section);
    // With no file left to ask, the answer is 0 and the last error stays as it was.
    return file ? writeRefusal(state, *file) : 0;
}

/// A read of the file waits as long as a slow file asks.
void enterRead(Library& state, const SectionObject& section)
{
    // What enterStore reports is dropped here, so reading a file that is already open goes on even
    // while the file is reported as locked.
    if (const FileObject* file = fileOfSection(state, section))
        standinfaults::enterStore(file->file->path());
}

/// OrgAPIInit's error for a group's post office, a folder that the group's members share; 0
/// when there is none or it can be used.
std::int32_t postOfficeFailure(const QString& office)
{
    if (office.isEmpty())
        return 0;
    if (!QFileInfo(office).isDir())
        return kPostOfficeUnreachable;
    const standinfaults::StoreFaults faults = standinfaults::enterStore(office);
    if (faults.locked)
        return kPostOfficeInUse;
    return faults.damaged ? kPostOfficeDamaged : 0;
}

// The flag is what makes closeFile save the file.
void markChanged(Library& state, SectionObject& section)
{
    if (FileObject* file = fileOfSection(state, section))
        file->changed = true;
}

OrgSection* reminderSection(FileObject& file);

/// The record's current content into the journal, with the reminder that an alarm set on it
/// made; the reminder that it took the place of goes after it.
void keepRecord(Library& state, RecordObject& record)
{
    SectionObject* section = nullptr;
    const OrgRecord* stored = recordOf(state, record, &section);
    FileObject* file = section ? fileOfSection(state, *section) : nullptr;
    if (!stored || !file)
        return;
    OrgSection* reminders = reminderSection(*file);
    const OrgRecord* reminder = nullptr;
    // The record keeps just the id of its new reminder, so the content is looked up now. If the
    // reminder has been removed since, the record is written without one.
    if (record.newReminder && reminders) {
        if (const std::optional<std::size_t> slot = reminders->find(*record.newReminder))
            reminder = reminders->recordAt(*slot);
    }
    file->file->journalPut(*section->section, *stored, reminders, reminder);
    // A program that dies before this call leaves the old reminder beside the new one, rather than
    // a record whose alarm points to nothing.
    if (record.oldReminder && reminders)
        file->file->journalRemove(*reminders, *record.oldReminder);
    // The three are reset together: they describe what the journal has not yet been given.
    record.changed = false;
    record.newReminder.reset();
    record.oldReminder.reset();
}

// The handle stores the section's handle and the slot, not a pointer to the record, so later calls
// have to go through recordOf, which notices a closed section.
OrgHandle openRecord(Library& state, OrgHandle section, std::size_t slot)
{
    return state.handles.add(RecordObject{section, slot, false, {}});
}

std::size_t textLength(const char* text, std::size_t limit)
{
    // The search stops at `limit`, so a text without a zero is not read past its end: "ab" and a
    // zero within 4 bytes gives 2, "abcd" within 4 gives 4.
    const void* end = std::memchr(text, 0, limit);
    return end ? std::size_t(static_cast<const char*>(end) - text) : limit;
}

/// A text list from its bytes, up to the empty text that ends it or `limit` bytes.
QByteArray listFrom(const char* bytes, std::size_t limit)
{
    // `at` jumps from the start of one text to the next. For "a", zero, "bc", zero, zero with
    // limit 6 it goes 0, 2, 5 and stops at the empty text; five bytes are copied and the closing
    // zero is added again below.
    std::size_t at = 0;
    while (at < limit && bytes[at] != 0)
        at += textLength(bytes + at, limit - at) + 1;
    // A last text without its zero takes `at` one past the limit: "ab" with limit 2 gives 3. The
    // minimum keeps the copy within the caller's bytes.
    QByteArray list(bytes, qsizetype(std::min(at, limit)));
    list.append('\0');
    return list;
}

/// The value of a field of that kind from the caller's bytes; `size` -1 for a zero-ended
/// text, else the count of bytes.
std::optional<FieldValue> valueFrom(OrgFieldKind kind, std::int32_t size, const void* value)
{
    const char* bytes = static_cast<const char*>(value);
    // Stands in for the length when the caller gives none. At 2^30 it still fits a 32-bit
    // qsizetype, and adding 1 to it cannot overflow.
    constexpr std::size_t kUnbounded = std::size_t(1) << 30;
    switch (kind) {
    case kTextField: {
        const std::size_t limit = size < 0 ? kUnbounded : std::size_t(size);
        // A zero inside the given size ends the text early: "ab", zero, "cd" with size 5 is stored
        // as "ab" and its zero. The zero is added here in either case, which OrgAPIFieldGetSize
        // relies on.
        QByteArray text(bytes, qsizetype(textLength(bytes, limit)));
        text.append('\0');
        return FieldValue{kind, text};
    }
    case kTextListField:
        return FieldValue{kind, listFrom(bytes, size < 0 ? kUnbounded : std::size_t(size))};
    case kDateField:
        // Kinds of fixed size take exactly that size. With another one there is no value, and the
        // caller leaves the field as it is.
        if (size != kDateSize)
            return std::nullopt;
        return FieldValue{kind, QByteArray(bytes, kDateSize)};
    case kNumberField:
        if (size != kNumberSize)
            return std::nullopt;
        return FieldValue{kind, QByteArray(bytes, kNumberSize)};
    case kShortField:
        if (size != kShortSize)
            return std::nullopt;
        return FieldValue{kind, QByteArray(bytes, kShortSize)};
    default:
        // Bytes of no known kind are kept as they came, without an added zero, so they need a real
        // count; -1 does not do here.
        if (size <= 0)
            return std::nullopt;
        return FieldValue{kNoField, QByteArray(bytes, size)};
    }
}

/// A field that the section type does not know takes the kind its size suggests.
OrgFieldKind kindBySize(std::int32_t size)
{
    // A size that matches none of these gives kNoField, which valueFrom then stores as plain
    // bytes.
    switch (size) {
    case kTextSize:
        return kTextField;
    case kDateSize:
        return kDateField;
    case kNumberSize:
        return kNumberField;
    case kShortSize:
        return kShortField;
    default:
        return kNoField;
    }
}

// An insert record holds bare pointers without sizes, so insert takes the size from the kind that
// the layout names. Texts, text lists and kinds not listed here share the text size.
std::int32_t sizeOfKind(OrgFieldKind kind)
{
    switch (kind) {
    case kDateField:
        return kDateSize;
    case kNumberField:
        return kNumberSize;
    case kShortField:
        return kShortSize;
    default:
        return kTextSize;
    }
}

OrgDate nowAsDate()
{
    // The clock is read once, so that the date and the time belong to the same moment, even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return {std::uint16_t(now.date().year()),
            std::uint8_t(now.date().month()),
            std::uint8_t(now.date().day()),
            std::uint8_t(now.time().hour()),
            std::uint8_t(now.time().minute()),
            std::uint8_t(now.time().second()),
            0};
}

// The common body of the typed insert exports. `values` is an array of pointers, one for each
// place of the section type's layout; a null pointer leaves that field out. It takes the lock
// itself and returns an open record handle, or 0 with the reason in `lastError`.
OrgHandle insert(OrgHandle fileHandle, OrgHandle sectionHandle, OrgInsertRecord values,
                 std::int32_t sectionType)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    SectionObject* section = state.handles.get<SectionObject>(sectionHandle);
    FileObject* file = state.handles.get<FileObject>(fileHandle);
    // The section must have been opened through this same file handle: another handle is refused,
    // whatever file it stands for. The type must match as well, since it decides how `values` is
    // read.
    if (!section || !file || section->file != fileHandle || !values
        || section->section->type() != sectionType) {
        state.lastError = -1;
        return 0;
    }
    // Asked before an id is drawn or a record made, so a refused insert changes nothing in the
    // file.
    if (writeRefusal(state, *file))
        return 0;
    OrgRecord record;
    record.id = file->file->newId();
    const auto places = orgInsertLayout(sectionType);
    for (std::size_t index = 0; index < places.size(); ++index) {
        // A layout place with a negative field number has no field in the record. It still takes
        // up its position in `values`, so the index moves on past it.
        if (places[index].field < 0 || !values[index])
            continue;
        std::optional<FieldValue> value =
            valueFrom(places[index].kind, sizeOfKind(places[index].kind), values[index]);
        // An empty text or list of an insert record gives the new record no such field.
        const bool emptyText =
            (places[index].kind == kTextField || places[index].kind == kTextListField) && value
            && value->bytes.startsWith('\0');
        if (value && !emptyText)
            record.fields[places[index].field] = std::move(*value);
    }
    // Set after the caller's values, so these win over anything given for the same field. Notepad
    // records get the current time, address records get nothing, and the other types start with no
    // alarm.
    if (sectionType == kNotepadSection)
        record.fields[kNotepadDateField] = {kDateField, dateBytes(nowAsDate())};
    else if (sectionType != kAddressSection)
        record.fields[kAlarmFlagField] = {kNumberField, numberBytes(0)};
    const std::size_t slot = section->section->put(std::move(record));
    file->changed = true;
    // The record reaches the journal as it is closed, with every value written into it since:
    // a program that dies before that leaves the file without it, never with a part of it.
    const OrgHandle handle = openRecord(state, sectionHandle, slot);
    // Marked as changed although nothing was written through the handle yet; otherwise
    // OrgAPIRecordClose would not journal the new record.
    if (RecordObject* opened = state.handles.get<RecordObject>(handle))
        opened->changed = true;
    return handle;
}

OrgSection* reminderSection(FileObject& file)
{
    OrgSection* reminders = file.file->section(QString::fromLatin1(kReminderSectionName));
    // A section that has the name but another type does not count. Callers treat null as a file
    // without reminders, and OrgAPIAlarmInsert then refuses to set one.
    return reminders && reminders->type() == kReminderSection ? reminders : nullptr;
}

bool plausibleRunTime(const OrgDate& date)
{
    // Each part is held to its own range, so month 13, hour 24 or second 60 fails.
    return !isEmptyDate(date) && date.month >= 1 && date.month <= 12 && date.day >= 1
           && date.day <= 31 && date.hour < 24 && date.minute < 60 && date.second < 60;
}

/// The owner's reminder goes; its removal is the caller's to journal.
std::optional<OrgUniqueId> removeAlarmOf(FileObject& file, OrgRecord& owner)
{
    OrgSection* reminders = reminderSection(file);
    std::optional<OrgUniqueId> removed;
    // The id is returned only if a reminder was really taken out, so the caller journals no
    // removal that did not happen.
    if (owner.alarm && reminders && reminders->remove(*owner.alarm))
        removed = owner.alarm;
    // Cleared even when no reminder was found, so the record keeps no id that leads nowhere.
    owner.alarm.reset();
    return removed;
}

// Closes the file's sections, saves if there is something to save, and drops the handle. `saved`
// may be null when the caller has no use for the result. `file` must not be used after the call,
// since its handle is removed.
void closeFile(Library& state, OrgHandle handle, FileObject& file, bool* saved)
{
    // Record handles opened in these sections stay in the table until the program closes them, but
    // with the section gone recordOf finds nothing for them.
    state.handles.forEach([&](OrgHandle other, OpenObject& object) {
        if (auto* section = std::get_if<SectionObject>(&object); section && section->file == handle)
            state.handles.remove(other);
    });
    bool written = true;
    // A file that cannot be written now keeps its journal, which the next open takes in.
    if (file.changed || QFileInfo::exists(file.file->path() + u".journal"_qs)) {
        const standinfaults::WriteHold hold(file.file->path());
        // The refusal is asked first, so nothing is saved to a locked or full file, and
        // `lastError` then tells why.
        written = !writeRefusal(state, file) && file.file->save();
    }
    if (saved)
        *saved = written;
    // The handle goes even if the save failed, so a program cannot try the close again with it.
    state.handles.remove(handle);
}

} // namespace

} // namespace orgapi32

using namespace orgapi32;

extern "C" {

// Of the parameters, only `postOffice` and `error` have an effect. A null or empty post office
// means none. A failure returns 0 and is given both through `error` and through
// OrgAPIGetErrorCode; success sets both to 0.
KAVREL_EXPORT OrgHandle OrgAPIInit(std::int32_t, void*, std::int32_t, std::int32_t,
                                   const char* postOffice, const char*, const char*, std::int32_t,
                                   std::int32_t* error)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    const QString office = postOffice ? platform::fromSystemCodePage(postOffice) : QString();
    const std::int32_t failure = postOfficeFailure(office);
    if (error)
        *error = failure;
    state.lastError = failure;
    return failure ? 0 : state.handles.add(SessionObject{});
}

// Closes the files that this session still has open before the session itself. It returns 1 even
// if one of them could not be saved; 0 means that the handle is no open session.
KAVREL_EXPORT std::int32_t OrgAPITerm(OrgHandle session)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    if (!state.handles.get<SessionObject>(session))
        return 0;
    state.handles.forEach([&](OrgHandle handle, OpenObject& object) {
        if (auto* file = std::get_if<FileObject>(&object); file && file->session == session)
            closeFile(state, handle, *file, nullptr);
    });
    state.handles.remove(session);
    return 1;
}

namespace {

/// Takes the lock of an Organizer file for this program. A lock that its owner left as it was
/// killed, which may name no program or a host cut short, is taken over: a live owner holds the
/// lock file's native lock, which taking it over needs.
bool takeFileLock(QLockFile& fileLock)
{
    // A wait of 0 means one try, so a file held by another program is reported at once.
    if (fileLock.tryLock(0))
        return true;
    // Removing the old lock does not yet take it. Another program may get in between, so the
    // second try decides.
    return fileLock.removeStaleLockFile() && fileLock.tryLock(0);
}

} // namespace

// The checks run from the cheapest to the file's content: arguments, existence, lock, damage,
// parsing, password. The first that fails sets `lastError` and returns 0.
KAVREL_EXPORT OrgHandle OrgAPIFileOpen(OrgHandle session, std::int32_t, const char* filename,
                                       const char* password, std::int32_t, std::int32_t)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    if (!state.handles.get<SessionObject>(session) || !filename) {
        state.lastError = -1;
        return 0;
    }
    const QString path = platform::fromSystemCodePage(filename);
    auto fileLock = std::make_unique<QLockFile>(path + u".lock"_qs);
    // With 0 a lock does not go stale by age, which matters because a file may stay open for
    // hours.
    fileLock->setStaleLockTime(0);
    // Checked before the lock is taken, so that a wrong path leaves no lock file behind.
    if (!QFileInfo::exists(path)) {
        state.lastError = kFileMissing;
        return 0;
    }
    const standinfaults::StoreFaults faults = standinfaults::enterStore(path);
    // A file that is reported as locked is not tried at all. Once the lock is taken, the early
    // returns below release it as `fileLock` is destroyed.
    if (faults.locked || !takeFileLock(*fileLock)) {
        state.lastError = kFileInUse;
        return 0;
    }
    if (faults.damaged) {
        state.lastError = kFileDamaged;
        return 0;
    }
    // Starts as damaged, so a failure that open gives no reason for is still reported as
    // something.
    OpenFailure failure = OpenFailure::Damaged;
    std::unique_ptr<OrgFile> file = OrgFile::open(path, &failure);
    if (!file) {
        state.lastError = failure == OpenFailure::Missing ? kFileMissing : kFileDamaged;
        return 0;
    }
    if (!file->checkPassword(password ? platform::fromSystemCodePage(password) : QString())) {
        state.lastError = kWrongFilePassword;
        return 0;
    }
    state.lastError = 0;
    // The lock moves into the file object and is held for as long as the file is open.
    return state.handles.add(FileObject{session, std::move(file), std::move(fileLock), 0, false});
}

// Returns 1 when the file was saved or had nothing to save, and 0 for an unknown handle or a
// failed write. After a failed write the handle is closed all the same.
KAVREL_EXPORT std::int32_t OrgAPIFileClose(OrgHandle handle)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    FileObject* file = state.handles.get<FileObject>(handle);
    if (!file)
        return 0;
    bool saved = false;
    closeFile(state, handle, *file, &saved);
    return saved ? 1 : 0;
}

KAVREL_EXPORT void OrgAPIFileRefreshAsk(const char*) {}

// Reading the code does not clear it: it stays until a later call sets it again.
KAVREL_EXPORT std::int32_t OrgAPIGetErrorCode()
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    return state.lastError;
}

KAVREL_EXPORT std::int32_t OrgAPIGetRegInfo(std::int32_t query, char* buffer, std::int32_t size)
{
    if (query != kRegInfoProduct || !buffer || size <= 0)
        return 0;
    // One byte is kept for the closing zero. The name has 9 characters, so a size of 5 gives
    // "Orga" and returns 4, and a size of 1 gives an empty text and returns 0.
    const std::size_t length = std::min(std::size_t(size) - 1, std::strlen(kProductName));
    std::memcpy(buffer, kProductName, length);
    buffer[length] = 0;
    return std::int32_t(length);
}

KAVREL_EXPORT std::int32_t OrgAPIVersion()
{
    return kVersion;
}

KAVREL_EXPORT OrgHandle OrgAPISectionOpen(OrgHandle fileHandle, const char* name)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    FileObject* file = state.handles.get<FileObject>(fileHandle);
    if (!file || !name)
        return 0;
    OrgSection* section = file->file->section(platform::fromSystemCodePage(name));
    if (!section)
        return 0;
    // A locked section answers -1, not 0, so callers must test for both before using the result as
    // a handle.
    if (section->locked())
        return -1;
    return state.handles.add(SectionObject{fileHandle, section, 0});
}

// Records opened through the section lose their content with it, as recordOf needs the section's
// handle. Changed records should be closed first, or OrgAPIRecordClose has nothing to write into
// the journal.
KAVREL_EXPORT void OrgAPISectionClose(OrgHandle section)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    if (state.handles.get<SectionObject>(section))
        state.handles.remove(section);
}

KAVREL_EXPORT std::int32_t OrgAPISectionType(OrgHandle section)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    const SectionObject* open = state.handles.get<SectionObject>(section);
    return open ? open->section->type() : 0;
}

KAVREL_EXPORT std::int32_t OrgAPIFieldGetFieldCount(OrgHandle section)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    const SectionObject* open = state.handles.get<SectionObject>(section);
    return open ? fieldCount(open->section->type()) : 0;
}

KAVREL_EXPORT std::int32_t OrgAPIFieldGetFieldType(OrgHandle section, std::int32_t field)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    const SectionObject* open = state.handles.get<SectionObject>(section);
    return open ? fieldKind(open->section->type(), field) : kNoField;
}

KAVREL_EXPORT std::int16_t OrgAPISectionRecordCount(OrgHandle section)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    const SectionObject* open = state.handles.get<SectionObject>(section);
    // The result has 16 bits: 40000 records are given as 32767, where a plain cast would turn the
    // count negative.
    return open ? std::int16_t(std::min(open->section->recordCount(), 0x7FFF)) : 0;
}

// Returns 0 for an index past the last section, which is how a caller that counts up from 0, such
// as OrgAPISectionClass, finds the end.
KAVREL_EXPORT std::int32_t OrgAPIEnumerateSections(OrgHandle fileHandle, std::int32_t index,
                                                   OrgSectionRecord* record)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    FileObject* file = state.handles.get<FileObject>(fileHandle);
    if (!file || !record || index < 0 || std::size_t(index) >= file->file->sections().size())
        return 0;
    const OrgSection& section = *file->file->sections()[std::size_t(index)];
    // The cleared record supplies the zero after each name, since the copies below bring only the
    // bytes of the text.
    std::memset(record, 0, sizeof *record);
    // Cut after the conversion, so the limit counts bytes of the code page, not characters.
    const QByteArray display = platform::toSystemCodePage(section.displayName()).left(127);
    const QByteArray name = platform::toSystemCodePage(section.name()).left(127);
    std::memcpy(record->displayName, display.constData(), std::size_t(display.size()));
    std::memcpy(record->sectionName, name.constData(), std::size_t(name.size()));
    record->type = section.type();
    return 1;
}

// Gives the sections in portions. `count` holds the room in `records` on entry and the number
// filled on return; the result is 1 while more are left. With 5 sections and room for 2, three
// calls give 2, 2 and 1 sections and return 1, 1 and 0, and a fourth starts over.
KAVREL_EXPORT std::int32_t OrgAPISectionClass(OrgHandle fileHandle, OrgSectionRecord* records,
                                              std::int32_t* count)
{
    if (!records || !count || *count <= 0)
        return 0;
    const std::int32_t wanted = *count;
    *count = 0;
    std::size_t next = 0;
    {
        // The block ends the lock before the loop, because OrgAPIEnumerateSections takes the same
        // mutex and would otherwise block forever.
        Library& state = library();
        std::lock_guard lock(state.mutex);
        FileObject* file = state.handles.get<FileObject>(fileHandle);
        if (!file)
            return 0;
        next = file->listed;
    }
    while (*count < wanted
           && OrgAPIEnumerateSections(fileHandle, std::int32_t(next), &records[*count])) {
        ++*count;
        ++next;
    }
    Library& state = library();
    std::lock_guard lock(state.mutex);
    // Looked up again, since the file may have been closed while the lock was free.
    FileObject* file = state.handles.get<FileObject>(fileHandle);
    const bool more = file && next < file->file->sections().size();
    // Going back to 0 after the last portion lets the next call list the file from the start.
    if (file)
        file->listed = more ? next : 0;
    return more ? 1 : 0;
}

KAVREL_EXPORT OrgHandle OrgAPIRecordOpen(OrgHandle sectionHandle, std::int32_t position)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    SectionObject* section = state.handles.get<SectionObject>(sectionHandle);
    if (!section || (position != kFirstRecord && position != kNextRecord))
        return 0;
    enterRead(state, *section);
    // The cursor belongs to the section handle, so two handles on one section walk through it
    // independently.
    if (position == kFirstRecord)
        section->cursor = 0;
    const std::optional<std::size_t> slot = section->section->nextLive(section->cursor);
    if (!slot)
        return 0;
    // Moves past the slot just found. With live records in slots 0 and 2, the first call opens 0
    // and leaves the cursor at 1, and the next opens 2 and leaves it at 3.
    section->cursor = *slot + 1;
    return openRecord(state, sectionHandle, *slot);
}

// Leaves the cursor alone, so a lookup by id in the middle of a walk does not disturb it.
KAVREL_EXPORT OrgHandle OrgAPIRecordOpenByUniqID(OrgHandle sectionHandle, const OrgUniqueId* id)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    SectionObject* section = state.handles.get<SectionObject>(sectionHandle);
    if (!section || !id)
        return 0;
    const std::optional<std::size_t> slot = section->section->find(*id);
    return slot ? openRecord(state, sectionHandle, *slot) : 0;
}

KAVREL_EXPORT void OrgAPIRecordClose(OrgHandle record)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    RecordObject* open = state.handles.get<RecordObject>(record);
    if (!open)
        return;
    if (open->changed) {
        // The close writes the record into the journal: a slow file holds it as any write.
        std::optional<standinfaults::WriteHold> hold;
        // If the section or the file is closed already there is no path to hold, and keepRecord
        // returns without writing.
        if (const FileObject* file = fileOfRecord(state, *open))
            hold.emplace(file->file->path());
        keepRecord(state, *open);
    }
    // This also ends the life of the values that OrgAPIFieldGet handed out for the record.
    state.handles.remove(record);
}

KAVREL_EXPORT void OrgAPIRecordDelete(OrgHandle record)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    RecordObject* open = state.handles.get<RecordObject>(record);
    SectionObject* section = nullptr;
    OrgRecord* stored = open ? recordOf(state, *open, &section) : nullptr;
    FileObject* file = section ? fileOfSection(state, *section) : nullptr;
    if (!stored || !file)
        return;
    // Taken before the refusal is asked and held to the end, so that it covers both journal
    // entries.
    const standinfaults::WriteHold hold(file->file->path());
    if (writeRefusal(state, *file))
        return;
    // The reminder goes first, while the record that names it still exists.
    const std::optional<OrgUniqueId> reminder = removeAlarmOf(*file, *stored);
    // A copy, because `stored` must not be used once the record is removed.
    const OrgUniqueId id = stored->id;
    section->section->remove(id);
    // The record before its reminder: a program that dies between the two leaves no record
    // whose alarm is gone.
    file->file->journalRemove(*section->section, id);
    if (OrgSection* reminders = reminderSection(*file); reminder && reminders)
        file->file->journalRemove(*reminders, *reminder);
    file->changed = true;
    // Keeps a later OrgAPIRecordClose from journaling the deleted record. The handle itself stays
    // open until that call.
    open->changed = false;
}

// Returns a pointer into a copy that the open record keeps, valid until the record is closed. A
// later OrgAPIFieldUpdate puts a new value into the field and leaves the bytes handed out earlier
// as they were.
KAVREL_EXPORT const void* OrgAPIFieldGet(OrgHandle record, std::int32_t field)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    RecordObject* open = state.handles.get<RecordObject>(record);
    const OrgRecord* stored = open ? recordOf(state, *open) : nullptr;
    if (!stored)
        return nullptr;
    // Field 0 is the record's unique id, which is kept apart from the other fields.
    if (field == 0) {
        if (stored->idLost)
            return nullptr;
        open->handedOut.emplace_back(reinterpret_cast<const char*>(&stored->id),
                                     qsizetype(sizeof stored->id));
        return open->handedOut.back().constData();
    }
    const auto found = stored->fields.find(field);
    if (found == stored->fields.end())
        return nullptr;
    open->handedOut.push_back(found->second.bytes);
    return open->handedOut.back().constData();
}

KAVREL_EXPORT std::int32_t OrgAPIFieldGetSize(OrgHandle record, std::int32_t field)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    RecordObject* open = state.handles.get<RecordObject>(record);
    const OrgRecord* stored = open ? recordOf(state, *open) : nullptr;
    if (!stored)
        return 0;
    // Field 0 follows OrgAPIFieldGet: a lost id has size 0 here and gives a null pointer there.
    if (field == 0)
        return stored->idLost ? 0 : std::int32_t(sizeof(OrgUniqueId));
    // A missing field and an empty text both give 0; OrgAPIFieldGet tells them apart, with null
    // for the missing one.
    const auto found = stored->fields.find(field);
    if (found == stored->fields.end())
        return 0;
    const FieldValue& value = found->second;
    // A text's size leaves out the zero that ends it.
    return std::int32_t(value.bytes.size()) - (value.kind == kTextField ? 1 : 0);
}

// Nothing is returned, so a refused write shows only in OrgAPIGetErrorCode. A size that does not
// fit the field's kind leaves the field unchanged and sets no error.
KAVREL_EXPORT void OrgAPIFieldUpdate(OrgHandle record, std::int32_t field, std::int32_t size,
                                     const void* value)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    RecordObject* open = state.handles.get<RecordObject>(record);
    SectionObject* section = nullptr;
    OrgRecord* stored = open ? recordOf(state, *open, &section) : nullptr;
    // The refusal is asked last, so bad arguments leave `lastError` alone. `section` is set
    // whenever `stored` is. Field 0, the id, cannot be written.
    if (!stored || field <= 0 || !value || writeRefusal(state, *section))
        return;
    OrgFieldKind kind = fieldKind(section->section->type(), field);
    // The size decides only for fields that the section type does not know; for known ones the
    // type's own kind wins.
    if (kind == kNoField)
        kind = kindBySize(size);
    std::optional<FieldValue> converted = valueFrom(kind, size, value);
    if (!converted)
        return;
    stored->fields[field] = std::move(*converted);
    // The new value is in memory only until OrgAPIRecordClose journals the record, so several
    // updates make one entry.
    open->changed = true;
    markChanged(state, *section);
}

// The insert exports from here on differ only in the section type they pass. It picks the layout
// by which `values` is read, and a section of another type gets 0 and error -1.
KAVREL_EXPORT OrgHandle OrgAPIAppointmentInsert(OrgHandle file, OrgHandle section,
                                                OrgInsertRecord values)
{
    return insert(file, section, values, kAppointmentSection);
}

KAVREL_EXPORT OrgHandle OrgAPIPlannerInsert(OrgHandle file, OrgHandle section,
                                            OrgInsertRecord values)
{
    return insert(file, section, values, kPlannerSection);
}

KAVREL_EXPORT OrgHandle OrgAPIAnniversaryInsert(OrgHandle file, OrgHandle section,
                                                OrgInsertRecord values)
{
    return insert(file, section, values, kAnniversarySection);
}

KAVREL_EXPORT OrgHandle OrgAPITaskInsert(OrgHandle file, OrgHandle section, OrgInsertRecord values)
{
    return insert(file, section, values, kTaskSection);
}

KAVREL_EXPORT OrgHandle OrgAPIAddressInsert(OrgHandle file, OrgHandle section,
                                            OrgInsertRecord values)
{
    return insert(file, section, values, kAddressSection);
}

KAVREL_EXPORT OrgHandle OrgAPINotePadInsert(OrgHandle file, OrgHandle section,
                                            OrgInsertRecord values)
{
    return insert(file, section, values, kNotepadSection);
}

KAVREL_EXPORT std::int32_t OrgAPIAlarmGetAlarmUniqID(OrgHandle record, OrgUniqueId* id)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    RecordObject* open = state.handles.get<RecordObject>(record);
    SectionObject* section = nullptr;
    const OrgRecord* stored = open ? recordOf(state, *open, &section) : nullptr;
    FileObject* file = section ? fileOfSection(state, *section) : nullptr;
    OrgSection* reminders = file ? reminderSection(*file) : nullptr;
    // The reminder is looked up as well, because it may have been deleted on its own while the
    // record still names it. `id` is written only on success.
    if (!stored || !stored->alarm || !reminders || !reminders->find(*stored->alarm) || !id)
        return 0;
    *id = *stored->alarm;
    return 1;
}

KAVREL_EXPORT std::int32_t OrgAPIAlarmInsert(OrgHandle fileHandle, OrgHandle record,
                                             const OrgAlarmInsert* alarm)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    FileObject* file = state.handles.get<FileObject>(fileHandle);
    RecordObject* open = state.handles.get<RecordObject>(record);
    SectionObject* section = nullptr;
    OrgRecord* owner = open ? recordOf(state, *open, &section) : nullptr;
    OrgSection* reminders = file ? reminderSection(*file) : nullptr;
    // The order matters: `section` may be used only once `owner` is known to exist, and the
    // refusal comes last so that it sets `lastError` only for a valid call.
    if (!file || !owner || !reminders || section->file != fileHandle || !alarm || !alarm->runTime
        || !plausibleRunTime(*alarm->runTime) || writeRefusal(state, *file))
        return kAlarmNotSet;
    const std::optional<OrgUniqueId> replaced = removeAlarmOf(*file, *owner);
    // Keeps the reminder that the journal may already know. If alarm A is replaced by B and then
    // by C before the record is closed, `oldReminder` stays A: B never reached the journal, so the
    // close writes C and removes A.
    if (replaced && !open->newReminder)
        open->oldReminder = replaced;
    OrgRecord reminder;
    reminder.id = file->file->newId();
    reminder.fields[kReminderTime] = {kDateField, dateBytes(*alarm->runTime)};
    reminder.fields[kReminderOffset] = {kShortField, shortBytes(alarm->offset)};
    reminder.fields[kReminderBefore] = {kShortField, shortBytes(alarm->before)};
    reminder.fields[kReminderUnit] = {kShortField, shortBytes(0)};
    // A null text is stored as an empty one, so both text fields are present in every reminder
    // made here.
    reminder.fields[kReminderText1] = {kTextField,
                                       QByteArray(alarm->text1 ? alarm->text1 : "") + '\0'};
    reminder.fields[kReminderText2] = {kTextField,
                                       QByteArray(alarm->text2 ? alarm->text2 : "") + '\0'};
    reminder.fields[kReminderNumber] = {kNumberField, numberBytes(alarm->number)};
    // The id is copied to the owner and the open record before the reminder is moved into its
    // section below.
    owner->alarm = reminder.id;
    owner->fields[kAlarmFlagField] = {kNumberField, numberBytes(1)};
    open->newReminder = reminder.id;
    reminders->put(std::move(reminder));
    // The alarm and its reminder reach the journal together when the record is closed.
    open->changed = true;
    file->changed = true;
    return kAlarmSet;
}

} // extern "C"
