#include "sync/engines/phone/engine/synchapp.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/objectcodes.h"

#include "platform/componentfactory.h"

namespace phoneengine {

using namespace syncmodel;

namespace {

constexpr std::int16_t kWriteModeOfEngine = 1;
/// Run flags that the engine sets, and the one it clears, on both nodes.
constexpr std::uint16_t kRunFlagsSet = 0x1 | 0x2 | 0x8;
constexpr std::uint16_t kRunFlagsCleared = 0x10;
/// The synchronizer hands the engine the UIDs of its shadow's records.
constexpr std::uint16_t kShadowUids = 0x10;
constexpr std::uint16_t kUnsupportedFlags = 0x18;
constexpr int kNotOurPhoneString = 12010;

/// The field kinds whose longest texts the profile keeps, in the order that it keeps them.
enum FieldKind { kEventSummary, kTodoSummary, kContactName, kPhoneNumber, kNoteSubject };

/// The longest texts of the field kinds when the profile gives none.
constexpr std::int32_t kDefaultMaxSizes[] = {48, 48, 50, 32, 3000};

/// A field kind by whose text, up to its longest, the synchronizer pairs the items of a run
/// afresh, and the phone's own length of that text.
struct PairedLength
{
    FieldKind kind;
    std::int16_t (CKavrelSetup::*phoneLength)() const;
};

constexpr PairedLength kPairedLengths[] = {
    {kEventSummary, &CKavrelSetup::GetCalTextSize}, {kTodoSummary, &CKavrelSetup::GetTodoTextSize},
    {kContactName, &CKavrelSetup::GetConNameSize},  {kPhoneNumber, &CKavrelSetup::GetConNumberSize},
    {kNoteSubject, &CKavrelSetup::GetNoteTextSize},
};

// DataOptions bits.
constexpr std::uint16_t kUseOtherTel = 0x1;
constexpr std::uint16_t kUseNewLocation = 0x200;
constexpr std::uint16_t kItemServerBits = 0x11E0;
/// Meetings, calls, memos and birthdays on the item server: the calendar server is not needed.
constexpr std::uint16_t kAllOnItemServer = 0x1E0;

struct SizeDefault
{
    std::int16_t (CKavrelSetup::*get)() const;
    void (CKavrelSetup::*set)(std::int16_t);
    std::int16_t value;
};

constexpr SizeDefault kSizeDefaults[] = {
    {&CKavrelSetup::GetMaxNames, &CKavrelSetup::SetMaxNames, 1},
    {&CKavrelSetup::GetMaxTexts, &CKavrelSetup::SetMaxTexts, 2},
    {&CKavrelSetup::GetMaxNumbers, &CKavrelSetup::SetMaxNumbers, 5},
    {&CKavrelSetup::GetCalTextSize, &CKavrelSetup::SetCalTextSize, 48},
    {&CKavrelSetup::GetTodoTextSize, &CKavrelSetup::SetTodoTextSize, 48},
    {&CKavrelSetup::GetConNameSize, &CKavrelSetup::SetConNameSize, 50},
    {&CKavrelSetup::GetConTextSize, &CKavrelSetup::SetConTextSize, 60},
    {&CKavrelSetup::GetConNumberSize, &CKavrelSetup::SetConNumberSize, 32},
    {&CKavrelSetup::GetCalNumberSize, &CKavrelSetup::SetCalNumberSize, 48},
    {&CKavrelSetup::GetLocationSize, &CKavrelSetup::SetLocationSize, 32},
    {&CKavrelSetup::GetNoteTextSize, &CKavrelSetup::SetNoteTextSize, 3000},
};

CSynchApp::ServerMaker& serverMaker()
{
    static CSynchApp::ServerMaker maker;
    return maker;
}

/// A server of the phone, or none when it cannot be made.
template<typename Interface>
platform::ComponentPtr<Interface> createServer(const platform::Guid& classId, HRESULT& failure)
{
    platform::HResult created = 0;
    auto server =
        (serverMaker() ? serverMaker()(classId) : platform::createComponent(classId, &created))
            .template as<Interface>();
    failure = server ? S_OK : (created < 0 ? created : E_NOINTERFACE);
    return server;
}

/// Makes the lengths by which the synchronizer pairs texts the phone's own; whether one changed.
/// The phone keeps only the start of a longer text, so a run afresh compares the PC's texts as
/// far as the phone holds them: an item that the phone holds cut is then the PC's one, not a
/// second. A partnership that an earlier version left at the defaults takes them too.
bool pairAsThePhoneHolds(CSynchSetup& setup, const CKavrelSetup& limits)
{
    bool changed = false;
    for (const PairedLength& paired : kPairedLengths) {
        const std::int32_t length = (limits.*paired.phoneLength)();
        if (length <= 0 || setup.GetMaxSize(paired.kind) == length)
            continue;
        setup.SetMaxSize(paired.kind, length);
        changed = true;
    }
    return changed;
}

} // namespace

void CSynchApp::SetServerMaker(ServerMaker maker)
{
    serverMaker() = std::move(maker);
}

CSynchApp::CSynchApp() = default;

CSynchApp::~CSynchApp()
{
    Term(nullptr);
}

CKavrelSetup& CSynchApp::phoneLimits()
{
    return static_cast<CKavrelSetup&>(engineSettings());
}

void CSynchApp::ClaimDataTypes(CSynchSetup& setup, int side)
{
    setup.SetWriteMode(kWriteModeOfEngine);
    for (int node = 0; node < 2; ++node)
        setup.ModifyRunFlags(node, kRunFlagsSet, kRunFlagsCleared);
    setup.SetApplicationKeys(side, kClaimedTypes, library().descriptor().engineKey);
    setup.SetUseShadowUIDs(side, setup.GetUseShadowUIDs(side) | kShadowUids);
    setup.SetUnsupFlags(0, setup.GetUnsupFlags(0) | kUnsupportedFlags);
    for (int kind = 0; kind < int(std::size(kDefaultMaxSizes)); ++kind) {
        if (setup.GetMaxSize(kind) == 0)
            setup.SetMaxSize(kind, kDefaultMaxSizes[kind]);
    }
}

void CSynchApp::TakeEngineSettings()
{
    CKavrelSetup& limits = phoneLimits();
    limits.ModifyDataOptions(kUseNewLocation | kUseOtherTel, 0);
    for (const SizeDefault& size : kSizeDefaults) {
        if ((limits.*size.get)() == 0)
            (limits.*size.set)(size.value);
    }
    limits.Save(engineSettingsStream());
    if (pairAsThePhoneHolds(mainSettings(), limits) && mainSettingsStream())
        mainSettings().Save(mainSettingsStream());
}

std::int32_t CSynchApp::OpenStore()
{
    if (mainSettingsStream()) {
        mainSettings().Load(mainSettingsStream());
        m_bCalendarEnabled = mainSettings().IsAnyDataTypeEnabled(
            (1u << kAppointments) | (1u << kEvents) | (1u << kAnniversaries));
        m_bContactsEnabled = mainSettings().IsContactsEnabled();
        m_bTodoEnabled = mainSettings().IsToDoEnabled();
        m_bNotesEnabled = mainSettings().IsNotesEnabled();
    }
    if (engineSettingsStream())
        phoneLimits().Load(engineSettingsStream());

    const std::uint16_t options = phoneLimits().GetDataOptions();
    const bool allOnItemServer = (options & kAllOnItemServer) == kAllOnItemServer;
    HRESULT status = S_OK;
    if (m_bCalendarEnabled && (options & kItemServerBits) && !m_pCalendarItemServer) {
        m_pCalendarItemServer = createServer<phone::IPhoneCalendarItemServer>(
            phone::kPhoneCalendarItemServerClass, status);
        if (!allOnItemServer)
            status = S_OK;
    }
    if (status >= 0 && m_bCalendarEnabled && !m_pCalendarServer
        && !(allOnItemServer && m_pCalendarItemServer)) {
        m_pCalendarServer =
            createServer<phone::IPhoneCalendarServer>(phone::kPhoneCalendarServerClass, status);
    }
    if (status >= 0 && m_bContactsEnabled && !m_pContactServer) {
        m_pContactServer =
            createServer<phone::IPhoneContactServer>(phone::kPhoneContactServerClass, status);
    }
    if (status >= 0 && m_bTodoEnabled && !m_pTodoServer)
        m_pTodoServer = createServer<phone::IPhoneToDoServer>(phone::kPhoneToDoServerClass, status);
    if (status >= 0 && m_bNotesEnabled && !m_pNoteServer)
        m_pNoteServer = createServer<phone::IPhoneNoteServer>(phone::kPhoneNoteServerClass, status);
    return status;
}

bool CSynchApp::OpenCalendarItemServer()
{
    if (!m_pCalendarItemServer) {
        HRESULT ignored = S_OK;
        m_pCalendarItemServer = createServer<phone::IPhoneCalendarItemServer>(
            phone::kPhoneCalendarItemServerClass, ignored);
    }
    return bool(m_pCalendarItemServer);
}

std::int32_t CSynchApp::CheckStore()
{
    QString serial;
    HRESULT failure = S_OK;
    if (const auto info =
            createServer<phone::IPhoneInfoObject>(phone::kPhoneInfoObjectClass, failure)) {
        QString answered;
        if (phone::succeeded(info->serial(answered)) && !answered.isEmpty())
            serial = answered;
        info->close();
    }
    const QString stored = phoneLimits().GetPhoneIMEI();
    if (!stored.isEmpty() && stored != serial) {
        const QString text = string(kNotOurPhoneString);
        LogPhoneMessage(kNotOurPhoneString, text, 8, nullptr);
        ShowPhoneMessage(text);
        return -1;
    }
    if (stored.isEmpty()) {
        phoneLimits().SetPhoneIMEI(serial);
        phoneLimits().Save(engineSettingsStream());
    }
    return kSynchAppDone;
}

std::int32_t CSynchApp::CloseStore()
{
    m_pNoteServer = {};
    m_pTodoServer = {};
    m_pContactServer = {};
    m_pCalendarServer = {};
    m_pCalendarItemServer = {};
    return kSynchAppDone;
}

void CSynchApp::EndEngine()
{
    m_calendarList.loaded = false;
    m_contactList.loaded = false;
    m_todoList.loaded = false;
    m_noteList.loaded = false;
    m_pCalEntries.reset();
    m_pContactEntries.reset();
    m_pStoredIdentities.reset();
    m_pTodoEntries.reset();
    m_pNoteEntries.reset();
}

} // namespace phoneengine
