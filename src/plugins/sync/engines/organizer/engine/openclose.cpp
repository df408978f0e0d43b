// Init's settings, and opening and closing the library, the session, the file and its sections.

#include "strings.h"
#include "synchapp.h"

#include "syncapi/logtypes.h"

#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/failuredetail.h"

#include "platform/codepage.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>

#include <array>

namespace org50 {

using namespace organizer;
using namespace syncmodel;

namespace {

constexpr std::uint32_t kClaimedTypes = 0x9F;
/// Appointments, events and to-dos reach this engine as single occurrences.
constexpr std::uint16_t kExpandedTypes = 11;
constexpr std::int16_t kWarningStyle = 48;
constexpr std::uint16_t kSilentRun = 2;
constexpr std::int32_t kSessionFlags = 4;
constexpr std::int32_t kSessionSilent = 8;
constexpr std::int32_t kFileOpenMode = 5;
constexpr std::int32_t kSingleFileOpenMode = 4;
constexpr std::int32_t kFileFlags = 3;
constexpr std::int32_t kFileSilent = 4;
constexpr std::size_t kPasswordBuffer = 256;
constexpr int kSectionTypes = 16;

/// The texts of the session errors, by their code.
constexpr std::array<std::int32_t, 13> kSessionErrors{-1, -2, -3, -4, -5, -6, -7,
                                                      -8, -9, 48, 49, 50, 72};

/// The default section name of each served type in the messages.
int defaultSectionString(int dataType)
{
    switch (dataType) {
    case kAppointments:
        return 20035;
    case kEvents:
        return 20036;
    case kAnniversaries:
        return 20038;
    case kToDos:
        return 20037;
    case kContacts:
        return 20034;
    case kNotes:
        return 20055;
    default:
        return 0;
    }
}

QString formatted(QString format, const QString& argument)
{
    const qsizetype at = format.indexOf(QRegularExpression(u"%[sdlu]+"_qs));
    if (at < 0)
        return format;
    const QRegularExpressionMatch match = QRegularExpression(u"%[sdlu]+"_qs).match(format, at);
    return format.replace(at, match.capturedLength(), argument);
}

} // namespace

CSynchApp::CSynchApp()
{
    m_caption = string(kCaptionString);
}

CSynchApp::~CSynchApp()
{
    Term(nullptr);
}

COrgSetup* CSynchApp::orgSettings()
{
    return dynamic_cast<COrgSetup*>(&engineSettings());
}

const COrgSetup* CSynchApp::orgSettings() const
{
    return dynamic_cast<const COrgSetup*>(&const_cast<CSynchApp*>(this)->engineSettings());
}

std::int16_t CSynchApp::groupMode() const
{
    const COrgSetup* settings = orgSettings();
    return settings ? settings->GetGroupmode() : std::int16_t(kGroupLocal);
}

bool CSynchApp::notesMode() const
{
    return groupMode() == kGroupNotes;
}

void CSynchApp::ClaimDataTypes(CSynchSetup& setup, int side)
{
    setup.AddExpandRepeatMask(kExpandedTypes);
    setup.SetApplicationKeys(side, kClaimedTypes, library().descriptor().engineKey);
}

void CSynchApp::TakeEngineSettings()
{
    COrgSetup* settings = orgSettings();
    if (!settings || !mainSettings().IsNotesEnabled() || !settings->GetSection(kNotes).isEmpty())
        return;
    settings->SetSection(kNotes, string(kDefaultNotepadString));
    if (engineSettingsStream())
        settings->Save(engineSettingsStream());
}

void CSynchApp::report(const QString& message)
{
    if (progress())
        progress()->Report(message, m_caption, kWarningStyle, true);
}

void CSynchApp::fail(const QString& message, const QString& file)
{
    // The entry comes before the box's own, so that the window after the run shows it: it names
    // the file by its name, which fits there, and keeps where the file lies in its second text.
    if (progress()) {
        const qsizetype advice = message.indexOf(u"\n\n"_qs);
        const QString whole = message.left(advice).trimmed();
        QString told = whole;
        if (!file.isEmpty())
            told.replace(file, QFileInfo(file).fileName());
        const QString remedy = advice < 0 ? QString() : message.mid(advice + 2).trimmed();
        progress()->LogEx(kLogWrn, 0, 0, 0, m_caption, told,
                          failureDetail(remedy, told == whole ? QString() : file));
    }
    report(message);
}

QString CSynchApp::fileProblem() const
{
    if (!m_library || !m_library->has(OrgFunction::GetErrorCode))
        return {};
    struct Problem
    {
        std::int32_t code;
        int text;
    };
    // A wrong password is told by the advice that follows.
    static constexpr Problem kProblems[] = {
        {kFileMissing, kFileNotFoundReasonString},
        {kFileInUse, kFileInUseReasonString},
        {kFileDamaged, kFileDamagedReasonString},
        {organizer::kDiskFull, kDiskFullReasonString},
    };
    const std::int32_t error = m_library->get<OrgFunction::GetErrorCode>()() & 0xFFFF;
    for (const Problem& problem : kProblems) {
        if (problem.code == error)
            return string(problem.text);
    }
    return {};
}

QString CSynchApp::loadLibrary()
{
    if (m_library)
        return {};
    const COrgSetup* settings = orgSettings();
    const int node = side() < 0 ? 0 : side();
    const std::int16_t version = mainSettings().GetAppVersion(node, 0);
    const QString filename = settings ? settings->GetFilename() : QString();
    bool organizer5First = version == 5;
    if (version != 5 && version != 6)
        organizer5First = QFileInfo(filename).suffix().toUpper() == u"OR5"_qs;
    const QStringList programs = organizer5First ? QStringList{u"org5.exe"_qs, u"org6.exe"_qs}
                                                 : QStringList{u"org6.exe"_qs, u"org5.exe"_qs};
    const QString folder = organizerFolderOf(programs);
    auto loaded = COrgApiLibrary::load(folder);
    if (!loaded) {
        const std::int32_t error = loaded.error();
        if (error == kLibraryNotFound || error == kLibraryInitFailed)
            return string(kLibraryMissingString);
        if (error == 0)
            return formatted(string(kFolderNotLoadedString), folder);
        return formatted(string(kLoadErrorString), QString::number(error));
    }
    COrgApiLibrary library = std::move(*loaded);
    const QString missing = library.bind({
        OrgFunction::Init,
        OrgFunction::FileOpen,
        OrgFunction::SectionOpen,
        OrgFunction::SectionClose,
        OrgFunction::FileClose,
        OrgFunction::Term,
        OrgFunction::SectionRecordCount,
        OrgFunction::RecordOpen,
        OrgFunction::FieldGet,
        OrgFunction::FieldGetSize,
        OrgFunction::RecordClose,
        OrgFunction::RecordOpenByUniqID,
        OrgFunction::AppointmentInsert,
        OrgFunction::PlannerInsert,
        OrgFunction::AnniversaryInsert,
        OrgFunction::TaskInsert,
        OrgFunction::AddressInsert,
        OrgFunction::NotePadInsert,
        OrgFunction::FieldUpdate,
        OrgFunction::RecordDelete,
        OrgFunction::AlarmGetAlarmUniqID,
        OrgFunction::AlarmInsert,
    });
    if (!missing.isEmpty())
        return string(kLibraryUnusableString) + string(kFunctionMissingString);
    library.bindOptional(OrgFunction::GetErrorCode);
    m_library.emplace(std::move(library));
    m_fields.emplace(*m_library);
    return {};
}

QString CSynchApp::sessionFailure(std::int32_t error) const
{
    if (error == 0 && notesMode())
        error = -3;
    for (std::size_t index = 0; index < kSessionErrors.size(); ++index) {
        if (kSessionErrors[index] == error)
            return string(kSessionFailureStrings + int(index));
    }
    return formatted(string(kSessionErrorString), QString::number(error));
}

QString CSynchApp::openSession()
{
    if (m_session)
        return {};
    const COrgSetup* settings = orgSettings();
    const bool silent = (mainSettings().GetProgressReporting() & kSilentRun) != 0;
    const std::int32_t flags = kSessionFlags | (silent ? kSessionSilent : 0);
    const QByteArray postOffice = platform::toSystemCodePage(settings->GetPostOffice());
    const QByteArray login = platform::toSystemCodePage(settings->GetLogin());
    const QByteArray password = platform::toSystemCodePage(settings->GetPassword());
    std::int32_t error = 0;
    const std::int32_t parent = progress() ? progress()->GetParentWnd() : 0;
    try {
        m_session = m_library->get<OrgFunction::Init>()(parent, nullptr, 0, 0,
                                                        postOffice.constData(), login.constData(),
                                                        password.constData(), flags, &error);
    } catch (...) {
        m_session = 0;
    }
    if (m_session)
        return {};
    return string(kLibraryUnusableString) + sessionFailure(error);
}

QString CSynchApp::openFile()
{
    if (m_file)
        return {};
    const COrgSetup* settings = orgSettings();
    const bool silent = (mainSettings().GetProgressReporting() & kSilentRun) != 0;
    const std::int32_t mode = groupMode() == kGroupSingle ? kSingleFileOpenMode : kFileOpenMode;
    const std::int32_t flags = kFileFlags | (silent ? kFileSilent : 0);
    const QString filename = settings->GetFilename();
    const QByteArray name = platform::toSystemCodePage(filename);
    QByteArray password(kPasswordBuffer, '\0');
    const QByteArray given = platform::toSystemCodePage(settings->GetFilePass()).left(255);
    std::memcpy(password.data(), given.constData(), std::size_t(given.size()));
    const std::int32_t parent = progress() ? progress()->GetParentWnd() : 0;
    m_file = m_library->get<OrgFunction::FileOpen>()(m_session, parent, name.constData(),
                                                     password.constData(), mode, flags);
    if (m_file)
        return {};
    const QString problem = fileProblem();
    QString message =
        problem.isEmpty()
            ? formatted(string(kCannotOpenString), filename)
            : formatted(formatted(string(kCannotOpenBecauseString), filename), problem);
    if (m_library->has(OrgFunction::GetErrorCode)) {
        const std::int32_t error = m_library->get<OrgFunction::GetErrorCode>()() & 0xFFFF;
        if (error == kWrongFilePassword || error == kFileInUse)
            message += u"\n\n"_qs + string(kPasswordAdviceString);
        else if (error == kFileMissing)
            message += u"\n\n"_qs + string(kFileMissingAdviceString);
    }
    return message;
}

QString CSynchApp::openSections()
{
    const COrgSetup* settings = orgSettings();
    for (int type = 0; type < kSectionTypes; ++type) {
        // A repeated Open opens the sections again.
        if (m_sections[std::size_t(type)] > 0)
            m_library->get<OrgFunction::SectionClose>()(m_sections[std::size_t(type)]);
        m_sections[std::size_t(type)] = 0;
        if (!mainSettings().IsDataTypeEnabled(type)) {
            m_sections[std::size_t(type)] = 0;
            continue;
        }
        const QString name = settings->GetSection(type);
        const QByteArray bytes = platform::toSystemCodePage(name);
        const OrgHandle section =
            m_library->get<OrgFunction::SectionOpen>()(m_file, bytes.constData());
        m_sections[std::size_t(type)] = section > 0 ? section : 0;
        if (section == 0 || section == -1) {
            if (type == kBookmarks)
                continue;
            if (section == -1)
                return formatted(string(kCannotOpenString), name);
            return formatted(string(kNoSectionString), sectionName(type)) + u'\n';
        }
        if (type < kContacts && m_reminders <= 0) {
            m_reminders = m_library->get<OrgFunction::SectionOpen>()(m_file, kReminderSectionName);
            if (m_reminders == 0 || m_reminders == -1)
                return string(kRemindersString);
        }
    }
    return {};
}

QString CSynchApp::sectionName(std::int16_t dataType)
{
    const COrgSetup* settings = orgSettings();
    const QString name = settings ? settings->GetSection(dataType) : QString();
    const int fallback = defaultSectionString(dataType);
    return name.isEmpty() && fallback ? string(fallback) : name;
}

std::int32_t CSynchApp::OpenStore()
{
    if (!orgSettings())
        return kSynchAppNotServed;
    QString message = loadLibrary();
    if (message.isEmpty())
        message = openSession();
    if (message.isEmpty())
        message = openFile();
    if (message.isEmpty())
        message = openSections();
    if (!message.isEmpty()) {
        fail(message, orgSettings()->GetFilename());
        return kSynchAppNotServed;
    }
    m_library->bindOptional(OrgFunction::FileRefreshAsk);
    if (mainSettings().IsEventsEnabled())
        m_plannerStarts.emplace();
    return kSynchAppDone;
}

std::int32_t CSynchApp::CloseStore()
{
    m_plannerStarts.reset();
    if (!m_library)
        return kSynchAppDone;
    if (m_reminders > 0)
        m_library->get<OrgFunction::SectionClose>()(m_reminders);
    m_reminders = 0;
    for (OrgHandle& section : m_sections) {
        if (section > 0)
            m_library->get<OrgFunction::SectionClose>()(section);
        section = 0;
    }
    std::int32_t result = kSynchAppDone;
    if (m_file)
        result = closeFile();
    if (m_session) {
        if (m_library->get<OrgFunction::Term>()(m_session) != 1)
            report(string(kTermString));
        m_session = 0;
    }
    m_fields.reset();
    m_library.reset();
    return result;
}

/// A file that could not be saved fails the close, so that the run does not end as complete.
std::int32_t CSynchApp::closeFile()
{
    const QString filename = orgSettings() ? orgSettings()->GetFilename() : QString();
    if (m_library->has(OrgFunction::FileRefreshAsk)) {
        const QByteArray name = platform::toSystemCodePage(filename);
        m_library->get<OrgFunction::FileRefreshAsk>()(name.constData());
    }
    const bool saved = m_library->get<OrgFunction::FileClose>()(m_file) != 0;
    m_file = 0;
    if (saved)
        return kSynchAppDone;
    const bool diskFull = isDiskFull();
    const QString problem = fileProblem();
    QString message = formatted(string(kFileCloseString), filename);
    if (!problem.isEmpty())
        message = formatted(formatted(string(kNotSavedBecauseString), filename), problem);
    fail(message + u"\n\n"_qs + string(kNotSavedAdviceString), filename);
    return diskFull ? platform::STG_E_MEDIUMFULL : E_FAIL;
}

} // namespace org50
