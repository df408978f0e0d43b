/*
 * Ties the synchronizer's calls on the phone side to one engine session of the SyncML server and
 * prepares the run's settings for it. Binding comes first, since the later calls find their sync
 * sessions, transport and protocol in what it stores. Init2 then opens the log, rewrites the
 * settings in place and loads the time zones; CheckSource2 turns the sync mode of a data type's
 * session into the synchronizer's answer; Term2 closes what Init2 set up. Without a bound session
 * these calls still run, but no data type finds a store.
 */
#include "synchapp2.h"

#include "sync/duzezudaruzi/control/transportdriver.h"
#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncapi/logtypes.h"

#include "syncmodel/results.h"
#include "syncmodel/setup/dumpformat.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/datewindow.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/property.h"

#include <array>

namespace duzezudaruzi {
namespace {

using syncmodel::E_FAIL;
using syncmodel::E_NOTIMPL;

// Bits of the module's logging level: this one lets CheckSource2 log its answers, the next lets
// Init2 log a dump of the SyncML setup.
constexpr std::uint16_t kCallTrace = 0x1000;
constexpr std::uint16_t kSettingsSnapshots = 0x8000;
constexpr int kStringErrorTitle = 4004;

constexpr std::int16_t kProtocolSyncML12 = 4;
/// The PC application writes TZ and DAYLIGHT itself.
constexpr std::uint32_t kPcUsesTimeZones = 0x2;
// One bit for each data type whose clean time AdjustSetup presets: the four calendar types (0xF),
// e-mail (0x40) and notes (0x80), which together give 0xCF.
constexpr std::uint16_t kCutoffTypes = 0xCF;
constexpr std::uint16_t kBookmarksNonDelta = 0x20;
/// The phone's data-type bits that `GetDataSupported` answers in its low four bits.
constexpr std::int16_t kSupportsAppointments = 0x1;
constexpr std::int16_t kSupportsEvents = 0x2;
constexpr std::int16_t kSupportsAnniversaries = 0x4;
constexpr std::int16_t kSupportsToDos = 0x8;

constexpr std::int32_t kUtf8 = 65001;
/// `DataSynchMode` of a type whose phone data the user replaces with the PC's.
constexpr std::uint16_t kReplacePhoneData = 0x112;

/// Results of `CheckSource2`.
constexpr std::int32_t kResynchronise = -2;
// The engine session has sync sessions, but none whose store serves the data type; with no sync
// sessions at all the answer is E_FAIL instead.
constexpr std::int32_t kNoDataStore = -4;

// Indexed by data type, so the order must stay that of the types. A mask may join several store
// types that can serve the type: 0x210 for type 3 accepts 0x200 and 0x10.
constexpr std::array<std::uint16_t, 8> kStoreTypeMasks{0x101, 0x101, 0x101, 0x210,
                                                       0x002, 0x020, 0xC04, 0x048};

struct ShadowBit
{
    int type;
    std::uint16_t bit;
};

constexpr std::array kCalendarAndContactBits{
    ShadowBit{0, 0x1}, ShadowBit{1, 0x2}, ShadowBit{2, 0x4}, ShadowBit{3, 0x8}, ShadowBit{4, 0x10}};

/// The field-level bits that a store type brings.
std::uint16_t fieldLevelBits(std::uint16_t storeType)
{
    // The whole value is compared, so a combination of store types counts only when it is listed,
    // as 0x11 and 0x300 are. The bits returned are those of data types: a calendar store brings
    // all four calendar bits, while the store types of e-mail bring none.
    switch (storeType) {
    case 0x1:
    case 0x10:
    case 0x11:
    case 0x100:
    case 0x200:
    case 0x300:
        return 0xF;
    case 0x2:
        return 0x10;
    case 0x20:
        return 0x20;
    case 0x8:
    case 0x40:
        return 0x80;
    default:
        return 0;
    }
}

struct SyncModeAnswer
{
    std::int32_t mode;
    const char16_t* text;
    std::int32_t result;
};

// Modes 1 and 2 are absent because their answers also depend on the settings or on the session,
// which CheckSource2 looks at itself. Of the modes here, the two refreshes ask for a
// resynchronisation.
constexpr std::array kSyncModeAnswers{
    SyncModeAnswer{3, u"One-Way Client to Server Sync.\n", 0},
    SyncModeAnswer{4, u"One-Way Client to Server Refresh.\n", kResynchronise},
    SyncModeAnswer{5, u"One-Way Server to Client Sync.\n", 0},
    SyncModeAnswer{6, u"One-Way Server to Client Refresh.\n", kResynchronise},
    SyncModeAnswer{7, u"Server Alerted Two-Way Sync.\n", 0},
};

std::uint16_t loggingLevel()
{
    return module().environment().GetLoggingLevel();
}

/// The node of the phone: 0 when its key for the first type with one is "SYNCML", else 1.
int phoneNode(const syncmodel::CSynchSetup& setup)
{
    return setup.GetApplicationKey(0, syncmodel::kAnyType) == syncmodel::kSyncMLPhoneKey ? 0 : 1;
}

} // namespace

CSynchApp2::CSynchApp2() = default;

CSynchApp2::~CSynchApp2() = default;

void CSynchApp2::AttachController(CSMLController* controller)
{
    m_pController = controller;
    if (!controller)
        return;
    // With no current engine session the controller is kept, but nothing is bound.
    const std::int32_t index = controller->GetApplicationIndex();
    if (index == -1)
        return;
    BindEngineSession(controller->GetEngineSession(), index, controller->GetTransport());
}

void CSynchApp2::BindEngineSession(CSMLEngineSession* session, std::int32_t index,
                                   CSynchTransportDriver* transport)
{
    m_pTransport = transport;
    m_pEngineSession = session;
    if (!session || !session->GetSyncSessions()) {
        // The session and the transport stay stored even here, so code that needs sync sessions
        // has to ask HasSyncSessions and not only test the session pointer.
        m_nEngineSession = -1;
        return;
    }
    m_nEngineSession = index;
    CSMLSyncSessionArray& sessions = *session->GetSyncSessions();
    for (int i = 0; i < sessions.GetSize(); ++i) {
        // The position counts empty slots too, so that each session is named by its true index in
        // the array.
        if (CSMLSyncSession* syncSession = sessions.GetAt(i))
            syncSession->NameArrays(index, i);
    }
}

std::uint32_t CSynchApp2::GetClientOptions() const
{
    if (m_heldClientOptions)
        return *m_heldClientOptions;
    return m_pTransport ? m_pTransport->GetCustomClientOptions() : 0;
}

CSynchApp2::ClientOptionsHeld::ClientOptionsHeld(CSynchApp2& application)
    : m_application(application)
    , m_wasHeld(application.m_heldClientOptions.has_value())
{
    // Only the outermost holder asks the transport. One created while another lives finds the
    // value held, changes nothing, and leaves it in place when it ends, so nested calls share a
    // single answer.
    if (!m_wasHeld)
        m_application.m_heldClientOptions = m_application.GetClientOptions();
}

CSynchApp2::ClientOptionsHeld::~ClientOptionsHeld()
{
    if (!m_wasHeld)
        m_application.m_heldClientOptions.reset();
}

bool CSynchApp2::HasSyncSessions() const
{
    return m_pEngineSession && m_pEngineSession->GetSyncSessions()
           && m_pEngineSession->GetSyncSessions()->GetSize() > 0;
}

void CSynchApp2::EndTimeoutSuspension()
{
    if (m_pController)
        m_pController->m_bSynchronizerIdle = 0;
}

CSMLSyncSession* CSynchApp2::FindSyncSession(std::int16_t dataType) const
{
    const std::uint16_t mask = GetStoreTypeMask(dataType);
    if (!mask || !HasSyncSessions())
        return nullptr;
    return m_pEngineSession->GetSyncSessions()->FindByDataType(std::int16_t(mask));
}

std::uint16_t CSynchApp2::GetStoreTypeMask(std::int16_t dataType)
{
    // The index is checked before the table is read; the 0 for an unknown type makes
    // FindSyncSession give null.
    if (dataType < 0 || dataType >= std::int16_t(kStoreTypeMasks.size()))
        return 0;
    return kStoreTypeMasks[std::size_t(dataType)];
}

std::int32_t CSynchApp2::Init2(IProgress3* sink, platform::IComponent* mainSetup,
                               platform::IComponent*)
{
    // A second Init2 without a Term2 between them keeps the first progress object and its sink.
    if (!m_pProgress) {
        m_pProgress = std::make_unique<syncmodel::ISynchProgress3>(module().abortClock());
        m_pProgress->AttachDispatch(sink, false);
    }
    m_pMainSetup = platform::ComponentPtr<platform::IComponent>(mainSetup);
    if (mainSetup) {
        // The adjustments are made on a copy, so they reach the rest of the run only through the
        // Save at the end.
        syncmodel::CSynchSetup setup;
        setup.Load(mainSetup);
        AdjustSetup(setup);
        setup.Save(mainSetup);
    }
    LogSetupSnapshot();
    // No data type is -1, so a new run starts with no read marked as done by the one before.
    m_nReadKindDone = -1;
    m_nReadTypeDone = -1;
    if (m_timeZones.GetZoneCount() == 0)
        m_timeZones.Load();
    return 0;
}

void CSynchApp2::AdjustSetup(syncmodel::CSynchSetup& setup)
{
    // Found before anything is changed, as the loop at the end of this method writes the phone's
    // key to this node.
    const int node = phoneNode(setup);
    CSynchTransportDriver* transport = m_pTransport;

    // The phone keeps events and to-dos in one calendar.
    if (setup.IsAppointmentsEnabled() && !setup.IsToDoEnabled()) {
        // Without a transport this is 0, and no further type is switched on.
        const std::int16_t supported = transport ? transport->GetDataSupported() : 0;
        if (supported & kSupportsToDos)
            setup.SetDataTypeEnabled(syncmodel::kToDos, 1);
    } else if (setup.IsToDoEnabled() && !setup.IsAppointmentsEnabled()) {
        // Each calendar type is switched on by its own bit: an answer of 0x5 enables appointments
        // and anniversaries and leaves events as they were.
        const std::int16_t supported = transport ? transport->GetDataSupported() : 0;
        if (supported & kSupportsAppointments)
            setup.SetDataTypeEnabled(syncmodel::kAppointments, 1);
        if (supported & kSupportsEvents)
            setup.SetDataTypeEnabled(syncmodel::kEvents, 1);
        if (supported & kSupportsAnniversaries)
            setup.SetDataTypeEnabled(syncmodel::kAnniversaries, 1);
    }

    // Runs after the calendar types were completed above, so that a type switched on there gets
    // its shadow times and identifiers too.
    for (const ShadowBit& shadow : kCalendarAndContactBits) {
        if (setup.IsDataTypeEnabled(shadow.type)) {
            setup.AddUseShadowTimes(node, shadow.bit);
            setup.AddUseShadowUIDs(node, shadow.bit);
        }
    }

    // Without a controller the protocol counts as 0, which rules out both the time zones below and
    // the field-level bits further down. The time zones need at least SyncML 1.2, the field level
    // exactly that mode.
    const std::uint16_t protocol =
        m_pController ? std::uint16_t(m_pController->GetProtocolMode().GetMode()) : 0;
    if (m_pController && protocol >= kProtocolSyncML12) {
        const QString pcKey = setup.GetApplicationKey(1, syncmodel::kAppointments);
        if (pcKey == u"OUTLOOK2" || pcKey == u"VISTAPIM" || pcKey == u"WINDOWS7PIM")
            setup.AddVersitFlags(kPcUsesTimeZones);
    }

    if (setup.IsNotesEnabled()) {
        setup.AddUseShadowTimes(node, 0x80);
        setup.AddUseShadowUIDs(node, 0x80);
    }
    if (setup.IsEmailEnabled()) {
        setup.AddUseShadowTimes(node, 0x40);
        setup.AddUseShadowUIDs(node, 0x40);
    }
    if (setup.IsBookmarksEnabled()) {
        // A set bit keeps the shadows off for bookmarks. Without a transport the bit counts as
        // clear, and they are switched on.
        const std::int16_t nonDelta = transport ? transport->GetDataIsNonDelta() : 0;
        if (!(nonDelta & kBookmarksNonDelta)) {
            setup.AddUseShadowTimes(node, 0x20);
            setup.AddUseShadowUIDs(node, 0x20);
        }
    }

    setup.SetTrueCompositeFields(-1);
    for (int type = 0; type < 8; ++type)
        setup.SetPrefChar(node, type, kUtf8);
    // A body limit of 0 takes the memo limit: with a memo limit of 4000, the body gets 4000 as
    // well. The other two limits are handed back unchanged.
    if (setup.GetBodyLimit() == 0)
        setup.SetSizeLimits(setup.GetMemoLimit(), setup.GetAttachLimit(), setup.GetMemoLimit());

    // Written below even when it stays 0, so that bits from settings saved earlier do not outlive
    // a phone or protocol without field-level support. Stores of types 0x2 and 0x20 that both
    // declare it give 0x10 | 0x20 = 0x30.
    std::uint16_t fieldLevel = 0;
    if (m_pController && protocol == kProtocolSyncML12 && HasSyncSessions()) {
        const CSMLSyncSessionArray& sessions = *m_pEngineSession->GetSyncSessions();
        for (int i = 0; i < sessions.GetSize(); ++i) {
            const CSMLSyncSession* session = sessions.GetAt(i);
            if (session && session->m_pClientDataStore && session->m_pClientDataStore->FieldLevel)
                fieldLevel |= fieldLevelBits(session->m_wDataType);
        }
    }
    setup.GetResynchFlags()->SetFieldLevel(node, fieldLevel);

    // The presets apply only while none of these types has a cutoff. A single bit already set,
    // such as 0x40 for e-mail, leaves every clean time as the settings have it.
    if (!(setup.GetUseShadowCutoff() & kCutoffTypes)) {
        setup.AddUseShadowCutoff(kCutoffTypes);
        for (int type = syncmodel::kAppointments; type <= syncmodel::kToDos; ++type)
            setup.SetCleanTime(type, 3, syncmodel::kWindowMonths);
        setup.SetCleanTime(syncmodel::kEmail, 1, syncmodel::kWindowMonths);
        setup.SetCleanTime(syncmodel::kNotes, 1, syncmodel::kWindowYears);
    }

    for (int type = 0; type < 8; ++type)
        setup.SetApplicationKey(node, type, syncmodel::kSyncMLPhoneKey);
}

void CSynchApp2::LogSetupSnapshot()
{
    if (!m_pEngineSession || !m_pProgress || !m_pProgress->IsAttached()
        || !(loggingLevel() & kSettingsSnapshots))
        return;
    QString dump;
    m_pEngineSession->m_SyncMLSetup.Dump(&dump, true);
    if (!dump.isEmpty())
        m_pProgress->LogEx(kLogCfg, 0, 0, 0, u"SYNCML Setup (ISynchApp2::Init2)"_qs, dump, {});
}

std::int32_t CSynchApp2::Term2(IProgress3* sink)
{
    // Comes first, while the engine session is still at hand, to empty the lists of Map items.
    Close2(sink);
    m_pMainSetup = {};
    if (m_pProgress) {
        // The sink is released before the object goes; with the object gone, the next Init2
        // attaches its own sink.
        m_pProgress->DetachDispatch();
        m_pProgress.reset();
    }
    return 0;
}

std::int32_t CSynchApp2::Open2(IProgress3*)
{
    return 0;
}

std::int32_t CSynchApp2::Close2(IProgress3*)
{
    // Cleared before the test for an engine session, so that the pairs noted in one run never hold
    // back those of the next, bound or not.
    m_filedMapItems.clear();
    if (!m_pEngineSession || !m_pEngineSession->GetSyncSessions())
        return 0;
    CSMLSyncSessionArray& sessions = *m_pEngineSession->GetSyncSessions();
    for (int i = 0; i < sessions.GetSize(); ++i) {
        if (CSMLSyncSession* session = sessions.GetAt(i))
            session->m_IncomingMapItemArray.RemoveAll();
    }
    return 0;
}

std::int32_t CSynchApp2::CheckSource2(IProgress3*, std::int16_t dataType)
{
    // Stays E_FAIL when there are no sync sessions or the session's mode is unknown. Otherwise 0
    // lets the type synchronise normally and kResynchronise asks for a full exchange; the text
    // serves the log alone.
    std::int32_t result = E_FAIL;
    QString text;
    if (HasSyncSessions()) {
        CSMLSyncSession* session = FindSyncSession(dataType);
        if (!session) {
            result = kNoDataStore;
            text = u"Unable to locate SyncSession from DT Type\n"_qs;
        } else if (session->m_nSyncMode == 1) {
            // The user's choice to replace the phone's data turns a normal two-way session into a
            // refresh, although the phone asked for mode 1.
            const bool replacePhone =
                m_pEngineSession->m_SynchSetup.GetDataSynchMode(dataType) == kReplacePhoneData;
            result = replacePhone ? kResynchronise : 0;
            text = replacePhone ? u"Standard Two-Way Sync - Overriding to One-Way Server to "
                                  u"Client Refresh.\n"_qs
                                : u"Standard Two-Way Sync.\n"_qs;
        } else if (session->m_nSyncMode == 2) {
            result = kResynchronise;
            text = session->m_bSlowSyncForced
                       ? u"Client Requested Slow Two-Way Sync - E_RESYNCH.\n"_qs
                       : u"Slow Two-Way Sync - E_RESYNCH.\n"_qs;
        } else {
            // Set before the table is searched, so it remains only when no entry has the mode.
            text = syncmodel::FormatText(
                u"CheckSource2(%s) Unknown SyncMode '%d'\n"_qs,
                {syncmodel::DataTypeName(dataType), QString::number(session->m_nSyncMode)});
            for (const SyncModeAnswer& answer : kSyncModeAnswers) {
                if (answer.mode == session->m_nSyncMode) {
                    result = answer.result;
                    text = QString::fromUtf16(answer.text);
                }
            }
        }
        // The store takes part in the run from here on; the session's end asks whether it did.
        if (session && result != E_FAIL)
            session->m_bTakenUp = 1;
    }

    if (m_pProgress && m_pProgress->IsAttached() && (loggingLevel() & kCallTrace)) {
        const QString typeName = syncmodel::DataTypeName(dataType);
        m_pProgress->LogEx(kLogDbg, 0, 0, 0,
                           syncmodel::FormatText(u"SyncML CheckSource2(%s)"_qs, {typeName}), text,
                           {});
        // A type without a store gives kNoDataStore, not E_FAIL, and so appears in the debug entry
        // above without this warning.
        if (result == E_FAIL) {
            m_pProgress->LogEx(
                kLogWrn, 0, 0, 0, module().string(kStringErrorTitle),
                syncmodel::FormatText(
                    u"SyncML ISynchApp CheckSource() failed.\n\nUnable to find valid "
                    u"SyncSession.\nEnsure both Quenlo and the SyncML Client are configured to "
                    u"synchronise %s."_qs,
                    {typeName}),
                {});
        }
    }
    return result;
}

bool CSynchApp2::StartedAfresh(std::int16_t dataType)
{
    // Without a session of the type nothing tells that the phone kept its records.
    const CSMLSyncSession* session = HasSyncSessions() ? FindSyncSession(dataType) : nullptr;
    // A slow sync counts only when it was forced; mode 2 by itself does not make the phone a fresh
    // one here.
    return !session || session->m_bSlowSyncForced != 0;
}

std::int32_t CSynchApp2::RemoveUtf8Charset(syncmodel::CEntry* entry)
{
    if (!entry)
        return E_FAIL;
    const QString utf8 = u"CHARSET=UTF-8"_qs;
    syncmodel::CvPropertyArray& properties = entry->GetData()->Properties();
    for (int index = 0; index < properties.GetSize(); ++index) {
        syncmodel::CvProperty* property = properties.GetAt(index);
        QString& parameters = property->Parameters();
        // Repeats because a property may carry the parameter more than once. In
        // "CHARSET=UTF-8;ENCODING=8BIT" the match runs from 0 to the semicolon at 13, equals the
        // text sought and is removed; the next round finds no charset and ends.
        for (;;) {
            const qsizetype start = parameters.indexOf(u"CHARSET="_qs);
            if (start < 0)
                break;
            qsizetype end = parameters.indexOf(u';', start);
            if (end < 0)
                end = parameters.size();
            // Another charset ends the search for this property and stays, as the value still
            // needs it to be read. The comparison is case-sensitive.
            if (parameters.mid(start, end - start) != utf8)
                break;
            // The length shows whether anything was taken out; without that test the same match
            // would be found again without end.
            const qsizetype before = parameters.size();
            syncmodel::RemoveParam(parameters, utf8);
            // Only a whole parameter is removed; a name that merely ends in it stays.
            if (parameters.size() == before)
                break;
        }
        // The parameters were edited through a reference, which the property does not notice, so
        // its hash is renewed here, for unchanged properties as well.
        property->UpdateHash();
    }
    return 0;
}

} // namespace duzezudaruzi
