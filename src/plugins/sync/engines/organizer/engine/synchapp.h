#pragma once

// The Organizer engine: appointments, planner entries, anniversaries, tasks, addresses and
// notepad pages of one Organizer file, through the Organizer programming library.

#include "sync/engines/organizer/records/insertrecord.h"
#include "sync/engines/organizer/records/orgfields.h"

#include "engineshell/fieldsnotkept.h"
#include "engineshell/synchappshell.h"

#include "organizer/orgapilibrary.h"

#include "syncmodel/setup/orgsetup.h"
#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace org50 {

/// Group modes of the Organizer settings.
enum GroupMode : std::int16_t {
    kGroupLocal = 0,
    kGroupNotes = 1,
    kGroupCcMail = 2,
    kGroupSingle = 3,
};

/// What a calendar writer collects besides the fields: the entry's alarm and the warnings.
struct CalendarExtras
{
    syncmodel::CvAAlarm alarm;
    bool hasAlarm = false;
    std::uint32_t warnings = 0;
};

class CSynchApp : public engineshell::CSynchAppShell
{
public:
    CSynchApp();
    ~CSynchApp() override;

protected:
    void ClaimDataTypes(syncmodel::CSynchSetup& setup, int side) override;
    void TakeEngineSettings() override;
    std::int32_t OpenStore() override;
    std::int32_t CloseStore() override;
    std::int32_t ReadStore(platform::IComponent* stream, std::int16_t dataType, std::int16_t mode,
                           const QString& text) override;
    std::int32_t WriteStore(platform::IComponent* stream, std::int16_t dataType,
                            std::int16_t action, const QString& text) override;

private:
    // engine/openclose.cpp
    QString loadLibrary();
    QString openSession();
    QString openFile();
    QString openSections();
    std::int32_t closeFile();
    QString sessionFailure(std::int32_t error) const;
    void report(const QString& message);
    /// Reports a failure, logged first for the window after the run. A message that names `file`
    /// names it by its full path in the box and by its name in the log entry.
    void fail(const QString& message, const QString& file = {});
    /// What the library's last error code tells of the file, as the end of a sentence; empty
    /// when it tells nothing.
    QString fileProblem() const;
    /// The section of the data type as the messages name it.
    QString sectionName(std::int16_t dataType);

    // engine/readwrite.cpp
    bool inWindow(std::int16_t dataType, organizer::OrgHandle record) const;
    std::int32_t writeEntry(syncmodel::CEntry& entry, std::int16_t dataType, std::int16_t action);
    /// Whether the last refused write found the disk full.
    bool isDiskFull() const;
    /// Whether the section still holds the record of that unique id, after its deletion.
    bool isStillStored(organizer::OrgHandle section, const organizer::OrgUniqueId& id) const;
    organizer::OrgHandle insertRecord(syncmodel::CEntry& entry, std::int16_t dataType,
                                      CalendarExtras& extras, const CRecordTarget& target);
    void nameReplacedLetters(const syncmodel::CEntry& entry, std::int16_t dataType);
    void logValuesNotKept(const QList<engineshell::GivenValue>& given,
                          const QStringList& datesNotKept, const syncmodel::CEntry& entry,
                          std::int16_t dataType);

public:
    // The conversions (records/calendar*.cpp, records/address.cpp, records/notepad.cpp).

    int ReadRecord(std::int16_t dataType, organizer::OrgHandle record, syncmodel::CEntry& entry);
    int WriteRecord(std::int16_t dataType, syncmodel::CEntry& entry, const CRecordTarget& target,
                    CalendarExtras& extras);

    int ReadAppointment(organizer::OrgHandle record, syncmodel::CEntry& entry);
    int ReadPlannerEntry(organizer::OrgHandle record, syncmodel::CEntry& entry);
    int ReadAnniversary(organizer::OrgHandle record, syncmodel::CEntry& entry);
    int ReadTask(organizer::OrgHandle record, syncmodel::CEntry& entry);
    int ReadAddress(organizer::OrgHandle record, syncmodel::CEntry& entry);
    int ReadNotePad(organizer::OrgHandle record, syncmodel::CEntry& entry);
    void WriteAppointment(syncmodel::CEntry& entry, const CRecordTarget& target,
                          CalendarExtras& extras);
    void WritePlannerEntry(syncmodel::CEntry& entry, const CRecordTarget& target,
                           CalendarExtras& extras);
    void WriteAnniversary(syncmodel::CEntry& entry, const CRecordTarget& target,
                          CalendarExtras& extras);
    void WriteTask(syncmodel::CEntry& entry, const CRecordTarget& target, CalendarExtras& extras);
    void WriteAddress(syncmodel::CEntry& entry, const CRecordTarget& target);
    /// The dates of a contact that an address card cannot hold, such as a birthday before 1900,
    /// each once as the run names it ("BDAY").
    static QStringList DatesNotKept(const syncmodel::CEntry& entry);
    void WriteNotePad(syncmodel::CEntry& entry, const CRecordTarget& target);

    /// 1 when the alarm's run time was filled.
    int ReadAlarm(organizer::OrgHandle record, syncmodel::CvAAlarm& alarm, std::int16_t dataType);
    /// True when the record's alarm is stored and rings at the alarm's run time.
    bool RingsAsStored(organizer::OrgHandle record, const syncmodel::CvAAlarm& alarm,
                       std::int16_t dataType);
    /// Stores the alarm of the record, or removes it for an empty run time.
    void WriteAlarm(organizer::OrgHandle record, const syncmodel::CvAAlarm& alarm,
                    std::uint32_t& warnings);
    /// The extra values of a new record, after its insert.
    void WriteExtras(organizer::OrgHandle record, COrgInsertRecord& buffer);

    bool notesMode() const;
    std::int16_t groupMode() const;
    const COrgFields& fields() const { return *m_fields; }

private:
    /// The four calendar writers share one walk over the properties.
    void writeCalendar(std::int16_t dataType, syncmodel::CEntry& entry, const CRecordTarget& target,
                       CalendarExtras& extras);
    void readCalendarCommon(organizer::OrgHandle record, syncmodel::CEntry& entry,
                            std::int16_t dataType, const QString& title);
    void addAlarm(organizer::OrgHandle record, syncmodel::CEntry& entry, std::int16_t dataType);
    void rememberPlannerStart(organizer::OrgHandle record, const QString& start);
    std::int16_t plannerKeyFor(const QString& start) const;
    void writeAnniversaryDate(const CRecordTarget& target, const organizer::OrgDate& date);
    void writeAnniversaryRule(const CRecordTarget& target, bool repeats);
    /// `oldId` names the record's alarm before this one, none when it had none.
    void writeAlarmFields(organizer::OrgHandle record, const syncmodel::CvAAlarm& alarm,
                          const organizer::OrgUniqueId* oldId, std::uint32_t& warnings);

    syncmodel::COrgSetup* orgSettings();
    const syncmodel::COrgSetup* orgSettings() const;

    std::optional<organizer::COrgApiLibrary> m_library;
    std::optional<COrgFields> m_fields;
    organizer::OrgHandle m_session = 0;
    organizer::OrgHandle m_file = 0;
    std::array<organizer::OrgHandle, 16> m_sections{};
    organizer::OrgHandle m_reminders = 0;
    QString m_caption;
    /// The starts of the planner entries read since `Open`, one set per planner key group.
    std::optional<std::array<QSet<QString>, 4>> m_plannerStarts;
};

} // namespace org50
