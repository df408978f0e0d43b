// What a run that was cut short wrote to the calendar, taken into the calendar that the next
// opening reads.

#include "synchapp.h"

#include "syncapi/logtypes.h"

#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/text/failuredetail.h"
#include "syncmodel/text/formattext.h"

namespace windowspim {

using namespace syncmodel;

namespace {

constexpr int kJournalUnreadableString = 1092;
constexpr int kCaptionString = 20000;

} // namespace

HRESULT CSynchApp::takeCalendarJournal()
{
    std::vector<CalendarChange> changes;
    if (const HRESULT read = m_journal.pending(changes); failed(read)) {
        logJournalUnreadable(read);
        return read;
    }
    bool changed = false;
    for (const CalendarChange& change : changes)
        changed = replayCalendarChange(change) || changed;
    // The changes are the calendar's now, until the close writes it; a journal that the file
    // holds whole already goes at once.
    if (changed)
        m_bCalendarModified = true;
    else if (!changes.empty())
        m_journal.forget();
    return S_OK;
}

/// A change is taken where the calendar still holds what the change found, so that one that
/// the calendar's own program made since, on the same entry, stays; one that the file holds
/// already is not taken twice.
bool CSynchApp::replayCalendarChange(const CalendarChange& change)
{
    std::unique_ptr<CEntry> after =
        change.after.isEmpty() ? nullptr : CICalHelper::ReadComponentText(change.after);
    const std::unique_ptr<CEntry> known =
        after ? nullptr : CICalHelper::ReadComponentText(change.before);
    const CEntry* named = after ? after.get() : known.get();
    if (!named || change.dataType < kAppointments || change.dataType > kToDos)
        return false;
    const QString uid = named->GetUid() ? named->GetUid()->GetValue() : QString();
    CComponentList* holder = nullptr;
    const CEntry* before = nullptr;
    for (int type = kAppointments; type <= kToDos && !before; ++type) {
        CComponentList& list = m_calendar.Collection(type);
        for (const CEntry* component : list.WithUid(uid)) {
            const QByteArray text = CICalHelper::ComponentText(*component);
            if (!change.after.isEmpty() && text == change.after)
                return false;
            if (!change.before.isEmpty() && text == change.before) {
                holder = &list;
                before = component;
                break;
            }
        }
    }
    if (change.before.isEmpty()) {
        if (!after)
            return false;
        m_calendar.Collection(change.dataType).Add(std::move(after));
        return true;
    }
    if (!before)
        return false;
    if (after)
        holder->Replace(before, std::move(after));
    else
        holder->Remove(before);
    return true;
}

void CSynchApp::logJournalUnreadable(HRESULT result)
{
    if (!progress())
        return;
    progress()->LogEx(kLogWrn, 0, 0, result, string(kCaptionString),
                      FormatText(string(kJournalUnreadableString), {calendarName()}),
                      failureDetail({}, CCalendarJournal::pathOf(m_strCalendarFile)));
}

} // namespace windowspim
