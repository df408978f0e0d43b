// The phone's answers to what was written: the identifiers that the phone gave the new records,
// and record by record the outcome and the record as the phone keeps it.

#include "synchapp2.h"

#include "calendarnormaliser.h"
#include "contactnormaliser.h"
#include "recordconversions.h"

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncml/commands/mapobject.h"

#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/event.h"
#include "platform/threads/pumpingwait.h"

#include <chrono>

namespace duzezudaruzi {
namespace {

using namespace std::chrono_literals;
using syncmodel::CEntry;
using syncmodel::CvProperty;
using syncmodel::CvStream;
using syncmodel::E_FAIL;

constexpr std::int16_t kContacts = 4;
constexpr std::int16_t kNotes = 7;
constexpr std::int16_t kIdentifierPairs = 0;
constexpr std::int16_t kLastAction = 3;
constexpr std::int32_t kNothingToReport = 1;
constexpr HRESULT kRefusedByPhone = 1;
constexpr auto kWaitSlice = 1000ms;
constexpr int kStringUpdating = 4034;

const QString kUpdateEvent = u"%COMPANY%.%PRODUCT%.SyncML.UpdateSource2.Event"_qs;

QString relative(const QString& uri)
{
    return uri.startsWith(u"./") ? uri : u"./"_qs + uri;
}

/// The record as the phone keeps it, for the PC side; null for a kind this side cannot convert.
std::unique_ptr<CEntry> fromPhone(const CEntry& record, std::int16_t dataType,
                                  const CSynchApp2& application)
{
    if (record.GetType() != syncmodel::DataTypeToObjectCode(dataType))
        return {};
    if (dataType < kContacts)
        return NormaliseCalendarFromPhone(&record, dataType, false, true, application);
    switch (dataType) {
    case kContacts:
        return NormaliseContactFromPhone(&record, application);
    case kNotes:
        return NormaliseNoteFromPhone(&record, application);
    default:
        return {};
    }
}

} // namespace

std::int32_t CSynchApp2::UpdateSource2(IProgress3*, platform::IComponent* stream,
                                       std::int16_t dataType, std::int16_t entryState,
                                       const QString&)
{
    if (!HasSyncSessions())
        return E_FAIL;
    m_pSyncSession = FindSyncSession(dataType);
    if (!m_pSyncSession)
        return E_FAIL;
    struct ForgetSession
    {
        CSMLSyncSession*& session;
        ~ForgetSession() { session = nullptr; }
    } forget{m_pSyncSession};

    if (!WaitForPhoneAnswers())
        return 0;
    const auto action = std::int16_t(entryState & 0xFF);
    if (action == kIdentifierPairs)
        return WriteIdentifierPairs(stream, dataType);
    if (action > kLastAction)
        return kNothingToReport;
    return WriteOutcome(stream, dataType);
}

bool CSynchApp2::WaitForPhoneAnswers()
{
    std::unique_ptr<platform::NamedEvent> answered =
        CDuzezUdaruziApp::instance().environment().OpenNamedEvent(kUpdateEvent);
    if (!answered)
        return false;
    bool first = true;
    while (!platform::waitPumping(*answered, first ? 0ms : kWaitSlice)) {
        first = false;
        // An aborted session reports what it holds.
        if (m_pSyncSession->m_bStopped)
            break;
    }
    if (m_pProgress && m_pProgress->IsAttached())
        m_pProgress->SetSynchText(CDuzezUdaruziApp::instance().string(kStringUpdating));
    return true;
}

std::int32_t CSynchApp2::WriteIdentifierPairs(platform::IComponent* stream, std::int16_t dataType)
{
    CvStream out(stream);
    out.SetOption(syncmodel::VSF_BARE_OBJECTS, true);
    const CBorrowedObjectArray& maps = m_pSyncSession->m_IncomingMapItemArray;
    for (int i = 0; i < maps.GetSize(); ++i) {
        const auto* map = dynamic_cast<const syncml::CSMLMapItemObject*>(maps.GetAt(i));
        if (!map || map->GetTargetLocURI().isEmpty() || map->GetSourceLocURI().isEmpty())
            continue;
        CEntry pair(2, syncmodel::DataTypeToObjectCode(dataType));
        pair.GetUid()->SetValue(relative(map->GetTargetLocURI()));
        pair.GetData()->AddProperty(std::make_unique<CvProperty>(u"X-VOSSA-CLIENTID"_qs, QString(),
                                                                 map->GetSourceLocURI()));
        out.WriteEntry(pair, false);
    }
    out.Rewind();
    return 0;
}

std::int32_t CSynchApp2::WriteOutcome(platform::IComponent* stream, std::int16_t dataType)
{
    CvStream io(stream);
    int read = 0;
    std::unique_ptr<CEntry> asked = io.ReadEntry(dataType, &read);
    if (!asked)
        return E_FAIL;
    io.Rewind();
    io.Truncate();
    const QString uid = asked->GetUid() ? asked->GetUid()->GetValue() : QString();

    CEntryStatusObject* change = m_pSyncSession->m_EntryStatuses.FindByEntryKey(uid);
    if (!change)
        return E_FAIL;
    if (change->m_hrStatus == syncml::kEntryPending || change->m_hrStatus == kRefusedByPhone)
        return kNothingToReport;
    if (change->m_hrStatus != 0)
        return E_FAIL;
    if (!change->m_pEntry)
        return 0;

    CEntry& kept = *change->m_pEntry;
    if (!change->m_strEntryID.isEmpty())
        kept.GetUid()->SetValue(change->m_strEntryID);
    std::unique_ptr<CEntry> converted = fromPhone(kept, dataType, *this);
    if (!converted)
        return 0;
    const QString original = change->m_KeyProperty.GetValue();
    if (!original.isEmpty() && original != converted->GetUid()->GetValue()) {
        converted->GetData()->AddProperty(std::make_unique<CvProperty>(
            u"X-VOSSA-ORIGUID"_qs, change->m_KeyProperty.GetParameters(), original));
    }

    const std::int32_t container = syncmodel::GetContainerKind(dataType);
    io.WriteBegin(container);
    syncmodel::CvWriteRequest version;
    version.prefix = dataType == kContacts ? u"VERSION:2.1\r\n"_qs : u"VERSION:1.0\r\n"_qs;
    io.WriteValue(version);
    io.WriteEntry(*converted, false);
    io.WriteEnd(container);
    io.Rewind();
    return 0;
}

} // namespace duzezudaruzi
