#pragma once

// One Organizer file: a JSON document that a person can read and edit, with an optional file
// password (kept as a salted hash), named and typed sections, and records of numbered fields.
//
// Changes go to a journal beside the file, one line per record written or deleted, so that each
// change costs the same however large the file is and survives a program that dies; `save`
// writes the whole file and drops the journal. A journal whose last line was cut off is taken
// in without that line.

#include "organizer/orgapi.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orgstore {

/// One field value in the library's bytes.
struct FieldValue
{
    organizer::OrgFieldKind kind = organizer::kNoField;
    QByteArray bytes;
};

struct OrgRecord
{
    organizer::OrgUniqueId id{};
    std::map<std::int32_t, FieldValue> fields;
    /// The reminder record of the record's alarm.
    std::optional<organizer::OrgUniqueId> alarm;
    /// A damaged record, whose id the library cannot give (stored as "idLost").
    bool idLost = false;
};

class OrgSection
{
public:
    OrgSection(QString name, QString displayName, std::int32_t type);

    const QString& name() const { return m_name; }
    const QString& displayName() const { return m_displayName; }
    std::int32_t type() const { return m_type; }
    /// A section that the library refuses to open.
    bool locked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

    int recordCount() const { return m_liveCount; }
    /// Slots in order of creation; a deleted record leaves an empty slot.
    std::size_t slotCount() const { return m_records.size(); }
    OrgRecord* recordAt(std::size_t slot);
    /// The slot of the record with that id, in constant time.
    std::optional<std::size_t> find(const organizer::OrgUniqueId& id) const;
    /// The first live slot at or after `slot`.
    std::optional<std::size_t> nextLive(std::size_t slot) const;

    /// Replaces the record of the same id, or appends it.
    std::size_t put(OrgRecord record);
    bool remove(const organizer::OrgUniqueId& id);

private:
    QString m_name;
    QString m_displayName;
    std::int32_t m_type;
    bool m_locked = false;
    std::vector<std::optional<OrgRecord>> m_records;
    QHash<quint64, std::size_t> m_slots;
    int m_liveCount = 0;
};

enum class OpenFailure { Missing, Damaged, WrongPassword };

class OrgFile
{
public:
    /// A new file with the usual sections and no password.
    static std::unique_ptr<OrgFile> create(const QString& path, const QString& password = {});
    /// The file with its journal taken in.
    static std::unique_ptr<OrgFile> open(const QString& path, OpenFailure* failure);
    /// The file from its bytes, without its journal.
    static std::unique_ptr<OrgFile> parse(const QString& path, const QByteArray& content,
                                          OpenFailure* failure);

    const QString& path() const { return m_path; }
    bool hasPassword() const { return !m_passwordHash.isEmpty(); }
    bool checkPassword(const QString& password) const;

    std::vector<std::unique_ptr<OrgSection>>& sections() { return m_sections; }
    OrgSection* section(const QString& name);
    /// A section of that type and name, made when missing; without a display name it shows its
    /// name.
    OrgSection& addSection(const QString& name, std::int32_t type,
                           const QString& displayName = QString());

    /// A unique id that no record of the file has had.
    organizer::OrgUniqueId newId();

    /// Records a written or deleted record in the journal. A record's new reminder goes into the
    /// same line, so that a program that dies leaves both or neither.
    bool journalPut(const OrgSection& section, const OrgRecord& record,
                    const OrgSection* reminderSection = nullptr,
                    const OrgRecord* reminder = nullptr);
    bool journalRemove(const OrgSection& section, const organizer::OrgUniqueId& id);
    /// The whole file written atomically, the journal dropped.
    bool save();

    /// The file as JSON, without the password hash.
    QJsonObject toJson(bool withSecrets) const;

private:
    explicit OrgFile(QString path);

    bool fromJson(const QJsonObject& object);
    /// False for a journal damaged before its last line. A last line cut off is left out, and
    /// cut from the journal before the next line is written, which so starts a line of its own.
    bool takeJournal();
    bool repairJournal(QFile& journal);
    bool applyJournalLine(const QJsonObject& line);
    bool applyPut(const QJsonObject& line);
    bool appendJournal(const QJsonObject& line);
    QString journalPath() const;

    QString m_path;
    QByteArray m_passwordSalt;
    QByteArray m_passwordHash;
    std::uint32_t m_fileNumber = 0;
    std::uint32_t m_nextNumber = 1;
    std::vector<std::unique_ptr<OrgSection>> m_sections;

    /// How the journal is to end before a line is added to it.
    struct JournalRepair
    {
        /// The length of its whole lines.
        qint64 wholeLength = 0;
        /// Its last line is whole but has no line end.
        bool endLine = false;
    };
    std::optional<JournalRepair> m_journalRepair;
};

/// A record as JSON, and back; false for a record that does not read.
QJsonObject recordToJson(const OrgRecord& record);
bool recordFromJson(const QJsonObject& object, std::int32_t sectionType, OrgRecord& record);

/// The bytes of a field value from its JSON form, and back.
std::optional<FieldValue> valueFromJson(const QJsonObject& object);
QJsonObject valueToJson(const FieldValue& value);

/// Library bytes of the values.
QByteArray textBytes(const QString& text);
QByteArray listBytes(const QStringList& texts);
QByteArray dateBytes(const organizer::OrgDate& date);
QByteArray numberBytes(std::int32_t number);
QByteArray shortBytes(std::int16_t number);

} // namespace orgstore
