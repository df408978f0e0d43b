// The phone's series for a PC side that keeps single occurrences: a repeating record of the phone
// is read as its occurrences in the run's window, each known by the series' identifier and its
// date, and a change that the PC makes to one occurrence stays on the PC, since the phone keeps
// its series whole.

#include "synchapp2.h"

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncapi/logtypes.h"

#include "syncml/objects/itemobject.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/results.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/datewindow.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/occurrence.h"
#include "syncmodel/vobject/stream.h"

#include <QSet>

namespace duzezudaruzi {
namespace {

using syncmodel::CEntry;
using syncmodel::CvProperty;
using syncmodel::CvStream;

constexpr std::int16_t kAppointments = 0;
constexpr std::int16_t kEvents = 1;
constexpr std::int16_t kReadAll = 0;
constexpr std::int16_t kReadReplaced = 2;
constexpr std::int16_t kReplace = 2;
constexpr std::int16_t kDelete = 3;

constexpr int kStringOccurrenceKeptTitle = 4061;
constexpr int kStringOccurrenceKeptDetail = 4062;

/// The PC applications whose calendar has no repeating appointments: for them the data types
/// that the settings expand travel as single occurrences. Lotus Notes, which asks for its events
/// so too, keeps their series as the phone sends them.
const QStringList kStoresOfSingleOccurrences{u"ORG50"_qs};

/// The run's window start when the settings give none: every date.
const QString kEarliest = u"01000101T000000"_qs;

/// The properties that each occurrence has on its own day.
const QStringList kOccurrenceTimes{u"DTSTART"_qs, u"DTEND"_qs, u"AALARM"_qs, u"DALARM"_qs};

bool repeats(const CEntry& record)
{
    const CvProperty* rule = record.GetData()->Find(u"RRULE"_qs);
    return rule && !rule->GetValue().isEmpty();
}

bool completeSeries(const CEntry& record)
{
    return repeats(record) && record.GetData()->Find(u"DTSTART"_qs);
}

/// The changed fields of a series for one occurrence that the synchronizer knows: all but the
/// times, which each occurrence has on its own day, and the rule.
std::unique_ptr<CEntry> changedFieldsFor(const CEntry& changed, const QString& key)
{
    auto occurrence = std::make_unique<CEntry>(changed.GetAction(), changed.GetType());
    occurrence->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), key));
    const syncmodel::CvData& data = *changed.GetData();
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        const QString& name = property.GetName();
        if (!kOccurrenceTimes.contains(name) && name != u"RRULE" && name != u"EXDATE")
            occurrence->GetData()->AddProperty(property.Clone());
    }
    return occurrence;
}

/// Whether the occurrence's day lies in the window, whose limits are midnights.
bool dayInWindow(const QString& key, const SeriesWindow& window)
{
    const QString day = key.right(8);
    return day >= window.start.left(8) && day < window.end.left(8);
}

} // namespace

SeriesWindow CSynchApp2::SeriesWindowOf(std::int16_t dataType) const
{
    // The engine of the PC side claims its single occurrences when the synchronizer starts it,
    // after this side: the settings that it left in the run's stream say so.
    syncmodel::CSynchSetup run;
    const bool loaded = m_pMainSetup && syncmodel::succeeded(run.Load(m_pMainSetup.get()));
    const syncmodel::CSynchSetup& setup = loaded ? run : m_pEngineSession->m_SynchSetup;
    const QString firstKey = setup.GetApplicationKey(0, dataType);
    const QString pcKey =
        firstKey == syncmodel::kSyncMLPhoneKey ? setup.GetApplicationKey(1, dataType) : firstKey;
    SeriesWindow window;
    window.expands = (dataType == kAppointments || dataType == kEvents)
                     && ((setup.GetExpandRepeatMask() >> dataType) & 1)
                     && kStoresOfSingleOccurrences.contains(pcKey);
    if (!window.expands)
        return window;
    window.start = setup.GetStartTimeText(dataType);
    if (window.start.isEmpty())
        window.start = kEarliest;
    QString end = setup.GetEndTimeText(dataType);
    if (end.isEmpty())
        end = QString::fromUtf16(syncmodel::kOpenWindowEndText);
    syncmodel::CDateTime now;
    syncmodel::GetCurrentDateTime(now, false);
    window.end = syncmodel::ComputeExpansionEnd(end, now);
    return window;
}

bool CSynchApp2::ReadsAsOccurrences(const CEntry& record, const SeriesWindow& window,
                                    std::int16_t selector) const
{
    if (!window.expands)
        return false;
    // Fields of a series alone may change it, its rule among them or not.
    return repeats(record) || (selector == kReadReplaced && !KnownOccurrences(record).isEmpty());
}

std::vector<std::unique_ptr<CEntry>> CSynchApp2::OccurrencesOfRead(const CEntry& record,
                                                                   const SeriesWindow& window,
                                                                   std::int16_t selector) const
{
    std::vector<std::unique_ptr<CEntry>> occurrences;
    const QStringList known = KnownOccurrences(record);
    if (selector == kReadReplaced && !completeSeries(record)) {
        // Only some fields came: they change every occurrence known, each on its own day.
        for (const QString& key : known)
            occurrences.push_back(changedFieldsFor(record, key));
        return occurrences;
    }
    for (auto& occurrence : syncmodel::SeriesOccurrences(record, window.start, window.end)) {
        // Fields alone cannot make an occurrence that the synchronizer does not know yet.
        if (selector != kReadReplaced || known.contains(occurrence->GetUid()->GetValue()))
            occurrences.push_back(std::move(occurrence));
    }
    return occurrences;
}

QStringList CSynchApp2::KnownOccurrences(const CEntry& record) const
{
    const CIdentifierList* known = m_pSyncSession->m_pKnownIDs.get();
    return known ? known->OccurrencesOf(record.GetUid()->GetValue()) : QStringList();
}

void CSynchApp2::WriteLostOccurrences(CvStream& out, std::int16_t dataType,
                                      const SeriesWindow& window)
{
    if (!m_pSyncSession->m_pKnownIDs)
        return;
    const CBorrowedObjectArray& items = m_pSyncSession->m_IncomingReplaceArray;
    for (int i = 0; i < items.GetSize(); ++i) {
        const auto* item = dynamic_cast<const syncml::CSMLItemObject*>(items.GetAt(i));
        if (!item || item->GetDataTypeTag() != dataType)
            continue;
        std::unique_ptr<CEntry> record = RecordOfItem(*item, dataType, kReadAll);
        if (!record)
            continue;
        const QString uid = record->GetUid()->GetValue();
        QSet<QString> kept{uid};
        if (ReadsAsOccurrences(*record, window, kReadAll)) {
            kept.clear();
            for (const auto& occurrence : OccurrencesOfRead(*record, window, kReadAll))
                kept.insert(occurrence->GetUid()->GetValue());
        }
        for (const QString& key : m_pSyncSession->m_pKnownIDs->KeysOf(uid)) {
            // What lies outside the window is the synchronizer's to keep or leave.
            if (kept.contains(key) || (key != uid && !dayInWindow(key, window)))
                continue;
            CEntry lost(dataType, syncmodel::DataTypeToObjectCode(dataType));
            lost.GetUid()->SetValue(key);
            out.WriteEntry(lost, false);
        }
    }
}

bool CSynchApp2::KeepsOccurrenceChange(const CEntry& record, std::int16_t dataType,
                                       std::int16_t action)
{
    const QString uid = record.GetUid() ? record.GetUid()->GetValue() : QString();
    if ((action != kReplace && action != kDelete) || !syncmodel::IsOccurrenceKey(uid)
        || !SeriesWindowOf(dataType).expands)
        return false;
    if (m_pProgress && m_pProgress->IsAttached())
        m_pProgress->LogEx(kLogWrnUpd, 0, dataType, 0, module().string(kStringOccurrenceKeptTitle),
                           syncmodel::OccurrenceChangeText(record, action == kDelete),
                           module().string(kStringOccurrenceKeptDetail));
    return true;
}

} // namespace duzezudaruzi
