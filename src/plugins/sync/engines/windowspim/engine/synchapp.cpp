#include "synchapp.h"

#include "engineshell/reply.h"

#include "syncapi/logtypes.h"

#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/pimsetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/failuredetail.h"
#include "syncmodel/text/formattext.h"

#include <QFileInfo>

namespace windowspim {

using namespace syncmodel;

namespace {

constexpr std::int16_t kWarningStyle = 48;
constexpr int kCaptionString = 20000;
constexpr int kCalendarMissingString = 20819;
constexpr int kCalendarAdviceString = 20094;
constexpr int kNotReadBackString = 1077;
constexpr int kNotSavedString = 1078;
constexpr int kDiskFullString = 1081;
constexpr int kCalendarGoneString = 1082;
constexpr int kCalendarRefusedString = 1083;
constexpr int kNoCalendarString = 1084;
constexpr int kCalendarEmptyString = 1087;
constexpr int kCalendarNotWholeString = 1088;
constexpr int kCalendarVersionOneString = 1089;
constexpr int kCalendarOtherVersionString = 1090;
constexpr int kCalendarDamagedAdviceString = 1091;
/// The vCalendar version, whose file another calendar program may have put in the calendar's
/// place.
const QString kVCalendarVersion = u"1.0"_qs;
/// The system's "The file or directory is corrupted and unreadable", which the run answers for a
/// calendar file that does not read as a calendar.
constexpr HRESULT kCalendarDamaged = HRESULT(0x80070570u);
/// The system's "There is not enough space on the disk".
constexpr HRESULT kDiskFull = HRESULT(0x80070070u);
/// The calendar file was written, but not every entry reads back from it as it was written.
constexpr HRESULT kCalendarNotReadBack = E_FAIL;

bool isOpenFailureToReport(HRESULT result)
{
    return result == E_INVALIDARG || result == E_HANDLE || result == E_ACCESSDENIED;
}

/// The log's words for a calendar that could not be opened; the file's name fills them.
int openFailureString(HRESULT result)
{
    if (result == E_INVALIDARG)
        return kNoCalendarString;
    return result == E_ACCESSDENIED ? kCalendarRefusedString : kCalendarGoneString;
}

} // namespace

CSynchApp::CSynchApp() = default;

CSynchApp::~CSynchApp()
{
    Term(nullptr);
}

bool CSynchApp::calendarEnabled() const
{
    const CSynchSetup& settings = mainSettings();
    return settings.IsAppointmentsEnabled() || settings.IsEventsEnabled()
           || settings.IsAnniversariesEnabled() || settings.IsToDoEnabled();
}

QString CSynchApp::calendarName() const
{
    return QFileInfo(m_strCalendarFile).fileName();
}

void CSynchApp::TakeEngineSettings()
{
    if (auto* calendar = dynamic_cast<CPimCalendarSetup*>(&engineSettings()))
        m_strCalendarFile = calendar->GetCalendarName();
}

std::int32_t CSynchApp::StartEngine()
{
    if (!mainSettings().IsContactsEnabled())
        return kSynchAppDone;
    return startContacts();
}

void CSynchApp::EndEngine()
{
    flushContacts();
    m_bContactsReady = false;
    m_pContactManager = {};
    m_pContactManagerObject = {};
}

std::int32_t CSynchApp::OpenStore()
{
    if (const std::int32_t contacts = openContacts(); contacts != kSynchAppDone)
        return contacts;
    if (!calendarEnabled())
        return kSynchAppDone;
    HRESULT result = m_calendar.ReadCalendar(m_strCalendarFile);
    m_bSaveFailureLogged = false;
    m_bCalendarModified = false;
    if (const int damage = damageString(result); damage != 0) {
        reportDamagedCalendar(damage);
        result = kCalendarDamaged;
    }
    m_calendarRead = result;
    if (succeeded(result)) {
        m_calendar.LoadTimeZones();
        m_journal.follow(m_strCalendarFile);
        if (const HRESULT taken = takeCalendarJournal(); failed(taken)) {
            m_calendarRead = taken;
            return taken;
        }
    } else if (isOpenFailureToReport(result)) {
        reportCalendarFailure(result);
    }
    return succeeded(result) ? kSynchAppDone : result;
}

/// The words for a calendar file that was opened but does not read as the calendar, or 0 when
/// it reads. An empty file is none: the calendar writes its calendar lines also when it holds
/// no entry.
int CSynchApp::damageString(HRESULT read) const
{
    if (read == S_FALSE)
        return kCalendarEmptyString;
    if (read == E_FAIL)
        return kCalendarNotWholeString;
    if (read != kOtherCalendarVersion)
        return 0;
    return m_calendar.ReadVersion() == kVCalendarVersion ? kCalendarVersionOneString
                                                         : kCalendarOtherVersionString;
}

/// Read as it stands, a damaged calendar would take every entry of the other side for deleted:
/// the run stops before anything is compared, and the log names the file and why.
void CSynchApp::reportDamagedCalendar(int textString)
{
    if (!progress())
        return;
    const QString text = FormatText(string(textString), {calendarName(), m_calendar.ReadVersion()});
    progress()->LogEx(kLogWrn, 0, 0, kCalendarDamaged, string(kCaptionString), text,
                      failureDetail(string(kCalendarDamagedAdviceString), m_strCalendarFile));
}

void CSynchApp::reportCalendarFailure(HRESULT result)
{
    if (!progress())
        return;
    const QString caption = string(kCaptionString);
    const QString missing = string(kCalendarMissingString);
    const QString advice = string(kCalendarAdviceString);
    if (missing.isEmpty() || advice.isEmpty())
        return;
    // The log, and the window after the run, say which file and why; the code goes with it.
    progress()->LogEx(
        kLogWrn, 0, 0, result, caption,
        FormatText(string(openFailureString(result)), {calendarName()}),
        failureDetail(result == E_ACCESSDENIED ? QString() : advice, m_strCalendarFile));
    progress()->Abort();
    progress()->Report(missing + u"\n\n"_qs + advice, caption, kWarningStyle, true);
}

std::int32_t CSynchApp::CloseStore()
{
    const std::int32_t contacts = flushContacts();
    const std::int32_t calendar = closeCalendar();
    return contacts != kSynchAppDone ? contacts : calendar;
}

std::int32_t CSynchApp::closeCalendar()
{
    if (!calendarEnabled() || !m_bCalendarModified)
        return kSynchAppDone;
    HRESULT result = E_FAIL;
    try {
        result = m_calendar.WriteCalendar(m_strCalendarFile);
    } catch (...) {
        m_bCalendarModified = false;
        return E_FAIL;
    }
    if (failed(result)) {
        logCalendarNotSaved(result);
        return result;
    }
    m_bCalendarModified = false;
    m_journal.forget();
    return checkWrittenCalendar();
}

/// Once for each opening: the close that ends the engine tries the save again.
void CSynchApp::logCalendarNotSaved(HRESULT result)
{
    if (m_bSaveFailureLogged)
        return;
    m_bSaveFailureLogged = true;
    const int text = result == kDiskFull ? kDiskFullString : kNotSavedString;
    if (progress())
        progress()->LogEx(kLogWrn, 0, 0, result, string(kCaptionString),
                          FormatText(string(text), {calendarName()}),
                          failureDetail({}, m_strCalendarFile));
}

/// Each entry that the file just written does not give back as it was written is named, and the
/// close fails: the next read would take such an entry for changed or deleted.
std::int32_t CSynchApp::checkWrittenCalendar()
{
    const std::vector<const CEntry*> notReadBack =
        m_calendar.ComponentsNotReadBack(m_strCalendarFile);
    for (const CEntry* component : notReadBack)
        logNotReadBack(*component);
    return notReadBack.empty() ? kSynchAppDone : kCalendarNotReadBack;
}

void CSynchApp::logNotReadBack(const CEntry& component)
{
    if (!progress())
        return;
    const CvData& data = *component.GetData();
    const CvProperty* name = data.Find(u"SUMMARY"_qs);
    if (!name)
        name = data.Find(u"TZID"_qs);
    if (!name)
        name = component.GetUid();
    const QString text = FormatText(string(kNotReadBackString),
                                    {name ? name->GetValue() : QString(), calendarName()});
    progress()->LogEx(kLogWrn, 0, m_calendar.ClassifyComponent(&component), 0,
                      string(kCaptionString), text, failureDetail({}, m_strCalendarFile));
}

std::int32_t CSynchApp::ReadStore(platform::IComponent* stream, std::int16_t dataType,
                                  std::int16_t mode, const QString&)
{
    if (mode != 0)
        return kSynchAppNotServed;
    CvStream records(stream);
    if (dataType >= kAppointments && dataType <= kToDos)
        return readCalendar(records, dataType);
    if (dataType == kContacts)
        return readContacts(records);
    return kSynchAppNotServed;
}

std::int32_t CSynchApp::WriteStore(platform::IComponent* stream, std::int16_t dataType,
                                   std::int16_t action, const QString&)
{
    CvStream records(stream);
    std::unique_ptr<CEntry> entry;
    const int read = engineshell::TakeRequestEntry(records, action, entry);
    if (read != 0)
        return read;
    const bool reply = action == kSynchAppAdd || action == kSynchAppReplace;
    if (reply)
        engineshell::BeginReply(records, dataType, engineshell::DefaultVersionLine(dataType));
    std::int32_t result = kSynchAppDone;
    if (dataType >= kAppointments && dataType <= kToDos) {
        result = writeCalendar(records, *entry, dataType, action);
    } else if (dataType == kContacts) {
        if (action == kSynchAppAdd)
            result = addContact(records, *entry);
        else if (action == kSynchAppReplace)
            result = replaceContact(records, *entry);
        else if (action == kSynchAppDelete)
            result = deleteContact(*entry);
    } else {
        result = kSynchAppNotServed;
    }
    if (reply)
        engineshell::EndReply(records, dataType);
    return result;
}

} // namespace windowspim
