/*
 * Loads, changes and stores one organizer document held as JSON, together with a journal of
 * single-record changes. Opening parses the whole document into sections and then replays the
 * journal over them with the same record reader. The journal methods only write to disk, so a
 * caller changes the section in memory itself, through put or remove. Field values stay in memory
 * as raw bytes and become readable JSON by their kind on the way out, and bytes again on the way
 * in.
 */
#include "orgfile.h"

#include "fieldschema.h"

#include "platform/atomicfile.h"
#include "platform/codepage.h"
#include "platform/disksync.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

namespace orgstore {

using namespace organizer;

namespace {

// Compared by fromJson on loading, so a changed text would make existing files count as damaged.
const QString kFormat = u"Organizer file"_qs;

struct DefaultSection
{
    const char16_t* name;
    std::int32_t type;
};

constexpr DefaultSection kDefaultSections[] = {
    {u"Calendar", kAppointmentSection},    {u"Planner", kPlannerSection},
    {u"Anniversary", kAnniversarySection}, {u"To Do", kTaskSection},
    {u"Address", kAddressSection},         {u"Notepad", kNotepadSection},
    {u"__REMINDER", kReminderSection},
};

// Packs both halves into one hash key without loss: {2, 5} becomes 0x0000000200000005. The first
// half is widened before the shift, since a 32-bit value cannot be shifted by 32.
quint64 keyOf(const OrgUniqueId& id)
{
    return (quint64(id.first) << 32) | id.second;
}

QJsonArray idToJson(const OrgUniqueId& id)
{
    return {qint64(id.first), qint64(id.second)};
}

std::optional<OrgUniqueId> idFromJson(const QJsonValue& value)
{
    // A missing value or one that is no array gives an empty array here, so it fails the size test
    // below.
    const QJsonArray array = value.toArray();
    if (array.size() != 2 || !array[0].isDouble() || !array[1].isDouble())
        return std::nullopt;
    return OrgUniqueId{std::uint32_t(array[0].toInteger()), std::uint32_t(array[1].toInteger())};
}

// The salt goes in as its text, not decoded from hex, so create and fromJson must both keep it in
// that form.
QByteArray passwordHash(const QByteArray& salt, const QString& password)
{
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

QString dateText(const OrgDate& date)
{
    // An empty date becomes empty text, which dateFromText turns back into the empty date.
    if (isEmptyDate(date))
        return {};
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", date.year, date.month, date.day,
                             date.hour, date.minute, date.second);
}

std::optional<OrgDate> dateFromText(const QString& text)
{
    if (text.isEmpty())
        return emptyOrgDate();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const QByteArray latin = text.toLatin1();
    // All six numbers are required: "2024-05-01" yields only three and does not read.
    if (std::sscanf(latin.constData(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute,
                    &second)
        != 6)
        return std::nullopt;
    // The limits are those of the target types, so that no cast below wraps. They are not calendar
    // limits.
    if (year < 0 || year > 0xFFFF || month < 0 || month > 255 || day < 0 || day > 255 || hour < 0
        || hour > 255 || minute < 0 || minute > 255 || second < 0 || second > 255)
        return std::nullopt;
    return OrgDate{std::uint16_t(year),
                   std::uint8_t(month),
                   std::uint8_t(day),
                   std::uint8_t(hour),
                   std::uint8_t(minute),
                   std::uint8_t(second),
                   0};
}

// Each text ends with a zero byte and the list ends with an empty text. For "ab", zero, "c", zero,
// zero, the texts lie at 0 to 2 and 3 to 4, and the loop stops at 5, where the next one has no
// length. A last text without its zero byte runs to the end of the bytes.
QStringList listFromBytes(const QByteArray& bytes)
{
    QStringList texts;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype end = bytes.indexOf('\0', at);
        const qsizetype stop = end < 0 ? bytes.size() : end;
        if (stop == at)
            break;
        texts << platform::fromSystemCodePage(bytes.mid(at, stop - at));
        at = stop + 1;
    }
    return texts;
}

template<typename Number>
Number numberFromBytes(const QByteArray& bytes)
{
    Number number = 0;
    // Bytes that are too few leave the rest of the number zero, and surplus ones are ignored, so a
    // value of the wrong size never reads or writes out of bounds.
    std::memcpy(&number, bytes.constData(), std::min<std::size_t>(sizeof number, bytes.size()));
    return number;
}

} // namespace

QByteArray textBytes(const QString& text)
{
    QByteArray bytes = platform::toSystemCodePage(text);
    // Text stops at its first zero byte, so the result holds exactly one, at its end. listBytes
    // relies on this to keep its texts apart.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    bytes.append('\0');
    return bytes;
}

QByteArray listBytes(const QStringList& texts)
{
    QByteArray bytes;
    // Empty texts are left out, because listFromBytes would take one for the end of the list and
    // lose those after it.
    for (const QString& text : texts) {
        if (!text.isEmpty())
            bytes += textBytes(text);
    }
    // An empty list is therefore a single zero byte.
    bytes.append('\0');
    return bytes;
}

// Copies the structure as it lies in memory; valueToJson copies it back the same way.
QByteArray dateBytes(const OrgDate& date)
{
    return QByteArray(reinterpret_cast<const char*>(&date), sizeof date);
}

QByteArray numberBytes(std::int32_t number)
{
    return QByteArray(reinterpret_cast<const char*>(&number), sizeof number);
}

QByteArray shortBytes(std::int16_t number)
{
    return QByteArray(reinterpret_cast<const char*>(&number), sizeof number);
}

QJsonObject valueToJson(const FieldValue& value)
{
    switch (value.kind) {
    case kTextField:
        // Takes off one closing zero byte, and only if there is one, so that bytes without it keep
        // their last character.
        return {{u"text"_qs,
                 platform::fromSystemCodePage(
                     QByteArrayView(value.bytes).chopped(value.bytes.endsWith('\0') ? 1 : 0))}};
    case kTextListField:
        return {{u"list"_qs, QJsonArray::fromStringList(listFromBytes(value.bytes))}};
    case kDateField: {
        // Starting from the empty date gives a value shorter than 8 bytes defined contents in the
        // part that the copy does not reach.
        OrgDate date = emptyOrgDate();
        std::memcpy(&date, value.bytes.constData(), std::min<std::size_t>(8, value.bytes.size()));
        return {{u"date"_qs, dateText(date)}};
    }
    case kNumberField:
        return {{u"number"_qs, numberFromBytes<std::int32_t>(value.bytes)}};
    case kShortField:
        return {{u"short"_qs, numberFromBytes<std::int16_t>(value.bytes)}};
    default:
        // Other kinds are kept as hex, so their bytes survive a save and a load. They come back as
        // kNoField, whatever kind they had.
        return {{u"bytes"_qs, QString::fromLatin1(value.bytes.toHex())}};
    }
}

std::optional<FieldValue> valueFromJson(const QJsonObject& object)
{
    // The only key names the kind and its value is the content, as in "number" with 5, so an
    // object with a second key is ambiguous and does not read.
    if (object.size() != 1)
        return std::nullopt;
    const QString kind = object.begin().key();
    const QJsonValue value = object.begin().value();
    if (kind == u"text"_qs && value.isString())
        return FieldValue{kTextField, textBytes(value.toString())};
    if (kind == u"list"_qs && value.isArray()) {
        QStringList texts;
        // An element that is no string becomes an empty text here, which listBytes then drops.
        for (const QJsonValue& text : value.toArray())
            texts << text.toString();
        return FieldValue{kTextListField, listBytes(texts)};
    }
    if (kind == u"date"_qs && value.isString()) {
        const std::optional<OrgDate> date = dateFromText(value.toString());
        if (!date)
            return std::nullopt;
        return FieldValue{kDateField, dateBytes(*date)};
    }
    if (kind == u"number"_qs && value.isDouble())
        return FieldValue{kNumberField, numberBytes(std::int32_t(value.toInteger()))};
    if (kind == u"short"_qs && value.isDouble())
        return FieldValue{kShortField, shortBytes(std::int16_t(value.toInteger()))};
    if (kind == u"bytes"_qs && value.isString())
        return FieldValue{kNoField, QByteArray::fromHex(value.toString().toLatin1())};
    return std::nullopt;
}

QJsonObject recordToJson(const OrgRecord& record)
{
    QJsonObject fields;
    for (const auto& [number, value] : record.fields)
        fields.insert(QString::number(number), valueToJson(value));
    QJsonObject object{{u"id"_qs, idToJson(record.id)}, {u"fields"_qs, fields}};
    // The alarm and the lost-id mark are written only when set; recordFromJson takes their absence
    // for none and false.
    if (record.alarm)
        object.insert(u"alarm"_qs, idToJson(*record.alarm));
    if (record.idLost)
        object.insert(u"idLost"_qs, true);
    return object;
}

// Fills the record as it reads, so after a false result it may be half filled and the caller must
// discard it.
bool recordFromJson(const QJsonObject& object, std::int32_t sectionType, OrgRecord& record)
{
    const std::optional<OrgUniqueId> id = idFromJson(object.value(u"id"_qs));
    if (!id)
        return false;
    record.id = *id;
    record.idLost = object.value(u"idLost"_qs).toBool();
    // A missing alarm is fine, but one that is present and does not read fails the whole record.
    if (object.contains(u"alarm"_qs)) {
        record.alarm = idFromJson(object.value(u"alarm"_qs));
        if (!record.alarm)
            return false;
    }
    const QJsonObject fields = object.value(u"fields"_qs).toObject();
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        bool isNumber = false;
        const int number = field.key().toInt(&isNumber);
        std::optional<FieldValue> value = valueFromJson(field.value().toObject());
        // Field 0 is the unique id, which is held in the record's own id, so it is not accepted as
        // a value.
        if (!isNumber || number <= 0 || !value)
            return false;
        // A hand-edited value of another kind than the field's does not read.
        const OrgFieldKind expected = fieldKind(sectionType, number);
        // A number that the schema does not know passes with any kind. In a task, field 4 may hold
        // anything, while field 6 must be a date.
        if (expected != kNoField && value->kind != expected)
            return false;
        record.fields[number] = std::move(*value);
    }
    return true;
}

OrgSection::OrgSection(QString name, QString displayName, std::int32_t type)
    : m_name(std::move(name))
    , m_displayName(std::move(displayName))
    , m_type(type)
{}

// The pointer leads into m_records, so it must not be kept across a put, which may move the
// records, or a remove of that record.
OrgRecord* OrgSection::recordAt(std::size_t slot)
{
    if (slot >= m_records.size() || !m_records[slot])
        return nullptr;
    return &*m_records[slot];
}

std::optional<std::size_t> OrgSection::find(const OrgUniqueId& id) const
{
    const auto found = m_slots.constFind(keyOf(id));
    if (found == m_slots.cend())
        return std::nullopt;
    return *found;
}

// To walk the section, pass the slot found last plus one: with live slots 0 and 2, starts of 0, 1
// and 3 give 0, 2 and nothing.
std::optional<std::size_t> OrgSection::nextLive(std::size_t slot) const
{
    for (; slot < m_records.size(); ++slot) {
        if (m_records[slot])
            return slot;
    }
    return std::nullopt;
}

std::size_t OrgSection::put(OrgRecord record)
{
    // A replaced record keeps its slot, so its place in the order and the live count do not
    // change.
    if (const std::optional<std::size_t> slot = find(record.id)) {
        m_records[*slot] = std::move(record);
        return *slot;
    }
    // The size before the push is the index that the new record will get, and the id must be read
    // before the record is moved away.
    m_slots.insert(keyOf(record.id), m_records.size());
    m_records.push_back(std::move(record));
    ++m_liveCount;
    return m_records.size() - 1;
}

bool OrgSection::remove(const OrgUniqueId& id)
{
    const std::optional<std::size_t> slot = find(id);
    if (!slot)
        return false;
    // The slot is emptied and not erased, since erasing would shift the later records away from
    // the indexes in m_slots. A record put again under this id gets a new slot at the end.
    m_records[*slot].reset();
    m_slots.remove(keyOf(id));
    --m_liveCount;
    return true;
}

OrgFile::OrgFile(QString path)
    : m_path(std::move(path))
{}

// Builds the file in memory only; nothing is on the disk until save is called.
std::unique_ptr<OrgFile> OrgFile::create(const QString& path, const QString& password)
{
    std::unique_ptr<OrgFile> file(new OrgFile(path));
    // This number is the second half of every id that newId gives, which makes ids of different
    // files unlikely to match. The range leaves out 0, the value of a number not yet set.
    file->m_fileNumber = QRandomGenerator::system()->bounded(1u, 0x7FFFFFFFu);
    if (!password.isEmpty()) {
        file->m_passwordSalt = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
        file->m_passwordHash = passwordHash(file->m_passwordSalt, password);
    }
    for (const DefaultSection& section : kDefaultSections)
        file->addSection(QString::fromUtf16(section.name), section.type);
    return file;
}

// Missing stands for any failure to open the file. The password is not tested here; that is left
// to checkPassword.
std::unique_ptr<OrgFile> OrgFile::open(const QString& path, OpenFailure* failure)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        *failure = OpenFailure::Missing;
        return nullptr;
    }
    std::unique_ptr<OrgFile> file = parse(path, source.readAll(), failure);
    // The journal comes second because its lines name sections, which must exist before a line can
    // be applied.
    if (file && !file->takeJournal()) {
        *failure = OpenFailure::Damaged;
        return nullptr;
    }
    return file;
}

std::unique_ptr<OrgFile> OrgFile::parse(const QString& path, const QByteArray& content,
                                        OpenFailure* failure)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    // A file that fails partway is thrown away here with whatever sections it had read.
    std::unique_ptr<OrgFile> file(new OrgFile(path));
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || !file->fromJson(document.object())) {
        *failure = OpenFailure::Damaged;
        return nullptr;
    }
    return file;
}

bool OrgFile::fromJson(const QJsonObject& object)
{
    if (object.value(u"format"_qs).toString() != kFormat)
        return false;
    // Without a password object both parts stay empty, which hasPassword reads as no password.
    const QJsonObject password = object.value(u"password"_qs).toObject();
    m_passwordSalt = password.value(u"salt"_qs).toString().toLatin1();
    m_passwordHash = QByteArray::fromHex(password.value(u"sha256"_qs).toString().toLatin1());
    m_fileNumber = std::uint32_t(object.value(u"file"_qs).toInteger());
    for (const QJsonValue& sectionValue : object.value(u"sections"_qs).toArray()) {
        const QJsonObject sectionObject = sectionValue.toObject();
        const QString name = sectionObject.value(u"name"_qs).toString();
        const std::int32_t type = std::int32_t(sectionObject.value(u"type"_qs).toInteger());
        // A repeated name is refused here because addSection would return the earlier section, and
        // the records of both would end up in one.
        if (name.isEmpty() || type == 0 || section(name))
            return false;
        OrgSection& section = addSection(name, type, sectionObject.value(u"display"_qs).toString());
        section.setLocked(sectionObject.value(u"locked"_qs).toBool());
        for (const QJsonValue& recordValue : sectionObject.value(u"records"_qs).toArray()) {
            OrgRecord record;
            // A repeated id is refused for a similar reason: put would silently replace the first
            // record.
            if (!recordFromJson(recordValue.toObject(), type, record) || section.find(record.id))
                return false;
            // Keeps newId above each number read: after records 3 and 7 the next one is 8.
            m_nextNumber = std::max(m_nextNumber, record.id.first + 1);
            section.put(std::move(record));
        }
    }
    return true;
}

QJsonObject OrgFile::toJson(bool withSecrets) const
{
    QJsonArray sections;
    for (const auto& section : m_sections) {
        QJsonArray records;
        // Empty slots are not written, so slots close up on the next load: live slots 0 and 2 come
        // back as 0 and 1.
        for (std::size_t slot = 0; slot < section->slotCount(); ++slot) {
            if (const OrgRecord* record = section->recordAt(slot))
                records.append(recordToJson(*record));
        }
        QJsonObject object{
            {u"name"_qs, section->name()}, {u"type"_qs, section->type()}, {u"records"_qs, records}};
        if (section->displayName() != section->name())
            object.insert(u"display"_qs, section->displayName());
        if (section->locked())
            object.insert(u"locked"_qs, true);
        sections.append(object);
    }
    QJsonObject file{
        {u"format"_qs, kFormat}, {u"file"_qs, qint64(m_fileNumber)}, {u"sections"_qs, sections}};
    // The form without secrets only tells that a password is set. fromJson would read it as a file
    // without one, so save must ask for the secrets.
    if (hasPassword()) {
        file.insert(u"password"_qs,
                    withSecrets
                        ? QJsonObject{{u"salt"_qs, QString::fromLatin1(m_passwordSalt)},
                                      {u"sha256"_qs, QString::fromLatin1(m_passwordHash.toHex())}}
                        : QJsonObject{{u"set"_qs, true}});
    }
    return file;
}

bool OrgFile::checkPassword(const QString& password) const
{
    if (!hasPassword())
        return true;
    return passwordHash(m_passwordSalt, password) == m_passwordHash;
}

OrgSection* OrgFile::section(const QString& name)
{
    for (const auto& section : m_sections) {
        if (section->name() == name)
            return section.get();
    }
    return nullptr;
}

OrgSection& OrgFile::addSection(const QString& name, std::int32_t type, const QString& displayName)
{
    // An existing section keeps its type and display name, whatever was passed.
    if (OrgSection* existing = section(name))
        return *existing;
    // Each section has its own allocation, so references to it, such as the pointer in
    // SectionObject, stay valid when the vector grows.
    m_sections.push_back(
        std::make_unique<OrgSection>(name, displayName.isEmpty() ? name : displayName, type));
    return *m_sections.back();
}

OrgUniqueId OrgFile::newId()
{
    // The counter moves on at once, so an id that ends up unused is not given again by this
    // object.
    return {m_nextNumber++, m_fileNumber};
}

QString OrgFile::journalPath() const
{
    return m_path + u".journal"_qs;
}

bool OrgFile::takeJournal()
{
    QFile journal(journalPath());
    // A file that was just saved has no journal, so there is nothing to take in.
    if (!journal.open(QIODevice::ReadOnly))
        return true;
    const QByteArray content = journal.readAll();
    // Start is the offset of the line being read and thus the length of the lines before it, which
    // is the length a repair cuts back to.
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype end = content.indexOf('\n', start);
        const QByteArray line = content.mid(start, end < 0 ? -1 : end - start);
        const QJsonDocument document = QJsonDocument::fromJson(line);
        // Blank lines are passed over.
        if (!line.trimmed().isEmpty()
            && !(document.isObject() && applyJournalLine(document.object()))) {
            // Only the last line can have been cut off by a program that died while writing it.
            if (end >= 0 && !content.mid(end + 1).trimmed().isEmpty())
                return false;
            // With 120 bytes of whole lines and a broken tail of 30, the length kept is 120. The
            // cut itself waits for the next append, so opening a file does not alter its journal.
            m_journalRepair = JournalRepair{start, false};
            return true;
        }
        // This line reads but lacks its line end. Without the repair the next line would be joined
        // to it, and neither would read afterwards.
        if (end < 0)
            m_journalRepair = JournalRepair{content.size(), true};
        start = end < 0 ? content.size() : end + 1;
    }
    return true;
}

// Expects the journal open for appending, and must run before the new line is written. The pending
// repair is cleared only on success, so that a later append tries it again.
bool OrgFile::repairJournal(QFile& journal)
{
    if (!m_journalRepair)
        return true;
    const JournalRepair repair = *m_journalRepair;
    const bool repaired =
        repair.endLine ? journal.write("\n") == 1 : journal.resize(repair.wholeLength);
    if (repaired)
        m_journalRepair.reset();
    return repaired;
}

bool OrgFile::applyJournalLine(const QJsonObject& line)
{
    if (line.contains(u"put"_qs)) {
        const QJsonObject with = line.value(u"with"_qs).toObject();
        // The nested object has the same shape as the line itself, so applyPut reads both, the
        // reminder first.
        return (with.isEmpty() || applyPut(with)) && applyPut(line);
    }
    OrgSection* target = section(line.value(u"remove"_qs).toString());
    const std::optional<OrgUniqueId> id = idFromJson(line.value(u"id"_qs));
    if (!target || !id)
        return false;
    // The result is ignored on purpose: when lines are replayed over a file that already holds
    // them, the record is gone and that is no damage.
    target->remove(*id);
    return true;
}

bool OrgFile::applyPut(const QJsonObject& line)
{
    OrgSection* target = section(line.value(u"put"_qs).toString());
    OrgRecord record;
    if (!target || !recordFromJson(line.value(u"record"_qs).toObject(), target->type(), record))
        return false;
    // Journalled ids count too, or newId could give a number that a record from the journal
    // already has.
    m_nextNumber = std::max(m_nextNumber, record.id.first + 1);
    target->put(std::move(record));
    return true;
}

bool OrgFile::appendJournal(const QJsonObject& line)
{
    QFile journal(journalPath());
    if (!journal.open(QIODevice::Append) || !repairJournal(journal))
        return false;
    // The compact form contains no line breaks, so the one added here is the only one and
    // takeJournal can split on it.
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    // The flush hands Qt's buffer to the system, which has to happen before the calls below work
    // on the bare file handle.
    if (journal.write(bytes) != bytes.size() || !journal.flush())
        return false;
    // On the disk before whatever counts the change commits, which flushes what the process left
    // for it: after a power cut no record that it counts is lost, none that it removed comes back.
    return platform::noteUnflushedFile(journal.handle()) || platform::syncFile(journal.handle());
}

bool OrgFile::journalPut(const OrgSection& section, const OrgRecord& record,
                         const OrgSection* reminderSection, const OrgRecord* reminder)
{
    QJsonObject line{{u"put"_qs, section.name()}, {u"record"_qs, recordToJson(record)}};
    // The reminder is written only when both its section and its record are given; otherwise the
    // line holds the record alone.
    if (reminderSection && reminder) {
        line.insert(u"with"_qs, QJsonObject{{u"put"_qs, reminderSection->name()},
                                            {u"record"_qs, recordToJson(*reminder)}});
    }
    return appendJournal(line);
}

bool OrgFile::journalRemove(const OrgSection& section, const OrgUniqueId& id)
{
    return appendJournal({{u"remove"_qs, section.name()}, {u"id"_qs, idToJson(id)}});
}

bool OrgFile::save()
{
    const QByteArray bytes = QJsonDocument(toJson(true)).toJson(QJsonDocument::Indented);
    // On failure the journal stays, and with it the changes that the old file lacks.
    if (!platform::replaceFile(m_path, bytes, nullptr, platform::NewFileAccess::OwnerOnly))
        return false;
    // The journal goes only once the new file's name is on the disk: after a power cut that kept
    // the journal's removal and lost the rename, the old file would come back without the
    // changes that only the journal held. A journal left by a failed flush is taken in again
    // over the file that holds its lines already, which changes nothing.
    const QString folder = QFileInfo(m_path).absolutePath();
    // A false result here comes after the file was replaced, and the journal is still in place
    // with its pending repair.
    if (!platform::syncFolder(folder))
        return false;
    QFile::remove(journalPath());
    // The repair described the journal just removed. Applied to a new one, it would stretch the
    // empty file to the old length or begin it with a blank line.
    m_journalRepair.reset();
    // Its removal waits for the next flush of what the process left for one, before whatever
    // counts the save commits.
    platform::noteUnflushedFolder(folder);
    return true;
}

} // namespace orgstore
