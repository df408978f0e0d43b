// The engine's start and end: what Init changes in the main settings, the checks of the engine
// settings, the probes of the Outlook version and of the contacts' filing rule, and Term.

#include "sync/engines/outlook/engine/synchapp.h"

#include "sync/engines/outlook/engine/enginetexts.h"

#include "syncapi/logtypes.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/registry.h"

namespace outlookengine {

using namespace syncmodel;

namespace {

constexpr std::int16_t kDefaultShadowLagMinutes = 90;
constexpr std::int32_t kUtf8 = 65001;
constexpr std::uint32_t kDefaultColourMask = 0x1F;
constexpr std::uint16_t kEngineTypes = 0xDF;
constexpr std::uint32_t kEngineVersitFlags = 2;

constexpr std::uint32_t kFileAsDefault = 0x8017;
/// The filing rules that Outlook knows; any other stored value counts as the default.
constexpr std::uint32_t kFileAsRules[] = {0x3A16, 0x8017, 0x8018, 0x8019, 0x8037};
/// Version 2 keeps the rule as a digit, in this order.
constexpr std::uint32_t kFileAsByDigit[] = {0x8017, 0x8037, 0x3A16, 0x8019, 0x8018};

const QString kCurrentVersionKey = QStringLiteral("HKCR\\Outlook.Application\\CurVer");
const QString kFileAsName = QStringLiteral("FileAsOrder");

/// The Office version folder of each version code from 1 to 5.
QString contactKeyOf(std::int16_t version)
{
    return QStringLiteral("Software\\Microsoft\\Office\\%1.0\\Outlook\\Contact").arg(version + 7);
}

/// The calendar types share one since text: the earliest of their own.
constexpr std::int16_t kCalendarTypes[] = {kAppointments, kEvents, kAnniversaries};
constexpr std::int16_t kOwnSinceTypes[] = {kToDos, kContacts, kNotes, kEmail};

} // namespace

CSynchApp::CSynchApp() = default;

CSynchApp::~CSynchApp()
{
    Term(nullptr);
}

COutlook2Setup& CSynchApp::outlookSettings()
{
    return static_cast<COutlook2Setup&>(engineSettings());
}

void CSynchApp::reportError(const QString& text, const QString& detail)
{
    if (progress())
        progress()->LogEx(kLogWrn, 0, 0, 0, string(kApplicationText), text, detail);
}

void CSynchApp::ClaimDataTypes(CSynchSetup& setup, int side)
{
    for (std::int16_t type = 0; type < syncmodel::kPimDataTypeCount; ++type) {
        if (type == kBookmarks)
            continue;
        if (setup.GetShadowLagDays(side, type) == 0 && setup.GetShadowLagMinutes(side, type) == 0)
            setup.SetShadowLagMinutes(side, type, kDefaultShadowLagMinutes);
        setup.SetPrefChar(side, type, kUtf8);
    }
    if (setup.GetColourMask() == 0)
        setup.SetColourMask(kDefaultColourMask);
    setup.AddUseShadowTimes(side, kEngineTypes);
    setup.AddUseUndeletes(side, kEngineTypes);
    setup.AddUseShadowUIDs(side, kEngineTypes);
    setup.SetApplicationKeys(side, kEngineTypes, kEngineKey);
    setup.AddVersitFlags(kEngineVersitFlags);
}

std::int32_t CSynchApp::StartEngine()
{
    std::int32_t result = checkEngineSettings();
    probeOutlookVersion();
    probeFileAsOrder();
    m_repairedFolders = 0;
    if (result == kSynchAppDone) {
        m_helper = std::make_unique<mapi::CMapiHelper>(library().environment().GetMapiMode());
        result = m_helper->Initialise();
        if (result < 0)
            reportError(string(kMapiMissingText), QString());
        else
            result = kSynchAppDone;
    }
    clearLists();
    seedSinceTexts();
    m_zones.Load();
    return result;
}

std::int32_t CSynchApp::checkEngineSettings()
{
    if (!engineSettingsStream())
        return E_FAIL;
    // Settings that cannot be loaded (no stream behind the object) are refused without a word.
    if (!platform::ComponentPtr<platform::IComponent>(engineSettingsStream())
             .as<platform::IStream>())
        return E_FAIL;
    COutlook2Setup& settings = outlookSettings();
    if (!settings.GetProfile().isEmpty() && settings.GetFolderCount() > 0)
        return kSynchAppDone;
    const QString text = string(kLogonFailedText);
    reportError(text.isEmpty() ? string(kGeneralErrorText) : text, string(kCheckSettingsText));
    return E_FAIL;
}

std::int16_t CSynchApp::VersionCodeOf(const QString& progId)
{
    const qsizetype dot = progId.lastIndexOf(u'.');
    if (dot < 0)
        return -1;
    bool number = false;
    const int major = progId.mid(dot + 1).trimmed().toInt(&number);
    if (!number || major < 8)
        return -1;
    return major > 12 ? 6 : std::int16_t(major - 7);
}

void CSynchApp::probeOutlookVersion()
{
    m_outlookVersion = -1;
    const auto path = platform::RegistryPath::parse(kCurrentVersionKey);
    // The classes of the user come before those of the machine.
    std::optional<QString> progId = path->registry.string(path->key);
    if (!progId)
        progId = platform::Registry::machine().string(path->key);
    if (progId)
        m_outlookVersion = VersionCodeOf(*progId);
}

void CSynchApp::probeFileAsOrder()
{
    m_fileAsOrder = kFileAsDefault;
    if (m_outlookVersion < 2 || m_outlookVersion > 5)
        return;
    const platform::Registry user = platform::Registry::user();
    const QString key = contactKeyOf(m_outlookVersion);
    if (m_outlookVersion == 2) {
        const std::optional<QString> digit = user.string(key, kFileAsName);
        bool number = false;
        const int index = digit ? digit->toInt(&number) : -1;
        if (number && index >= 0 && index < int(std::size(kFileAsByDigit)))
            m_fileAsOrder = kFileAsByDigit[index];
    } else if (const std::optional<std::uint32_t> rule = user.number(key, kFileAsName)) {
        m_fileAsOrder = *rule;
    }
    if (std::find(std::begin(kFileAsRules), std::end(kFileAsRules), m_fileAsOrder)
        == std::end(kFileAsRules))
        m_fileAsOrder = kFileAsDefault;
}

void CSynchApp::clearLists()
{
    for (CalendarLists& lists : m_calendarLists)
        lists = CalendarLists();
    for (EntryLists& lists : m_lists)
        lists = EntryLists();
    for (EntryLists& lists : m_mailLists)
        lists = EntryLists();
    for (QString& since : m_since)
        since.clear();
    m_listsBuilt.fill(false);
    m_calendarBuilt = false;
}

void CSynchApp::seedSinceTexts()
{
    const CSynchSetup& settings = mainSettings();
    if (settings.IsAnyDataTypeEnabled((1u << kAppointments) | (1u << kEvents)
                                      | (1u << kAnniversaries))) {
        CDateTime now;
        GetCurrentDateTime(now, true);
        QString earliest;
        FormatUtcDateTime(now, earliest, true);
        for (const std::int16_t type : kCalendarTypes) {
            const QString own = settings.GetShadowTime(node(), type);
            if (settings.IsDataTypeEnabled(type) && QString::compare(own, earliest) < 0)
                earliest = own;
        }
        for (const std::int16_t type : kCalendarTypes)
            m_since[type] = earliest;
    }
    for (const std::int16_t type : kOwnSinceTypes) {
        if (settings.IsDataTypeEnabled(type))
            m_since[type] = settings.GetShadowTime(node(), type);
    }
}

void CSynchApp::forgetPropertyNames()
{
    m_calendarProperties.Forget();
    m_notes.Forget();
    m_tasks.Forget();
    m_contacts.Forget();
}

void CSynchApp::EndEngine()
{
    clearLists();
    if (m_helper) {
        CloseStore();
        m_helper->UnInitialise();
        m_helper.reset();
    }
    forgetPropertyNames();
}

outlook::CalendarContext CSynchApp::calendarContext()
{
    return {m_helper.get(), &m_zones, m_outlookVersion, &m_calendarProperties,
            string(kSeriesNotRepeatedText)};
}

outlook::CalendarContext CSynchApp::answerContext()
{
    outlook::CalendarContext context = calendarContext();
    context.seriesNotRepeatedText.clear();
    return context;
}

outlook::ContactContext CSynchApp::contactContext()
{
    const bool shortQp = (mainSettings().GetShortQP(node()) & (1u << kContacts)) != 0;
    return {m_helper.get(), &m_zones, m_outlookVersion, m_fileAsOrder, shortQp};
}

outlook::EmailContext CSynchApp::emailContext()
{
    const CSynchSetup& settings = mainSettings();
    return {m_helper.get(),
            &m_zones,
            m_outlookVersion,
            settings.GetBodyLimit(),
            settings.GetExcludeAttachments(),
            settings.GetMemoLimit()};
}

} // namespace outlookengine
