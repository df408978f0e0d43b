// Synchronisation windows: which entries of the calendar, e-mail and notes take part in a run.

#include "sync/synch/shadow/shadow.h"

#include "sync/synch/shadow/names.h"
#include "sync/synch/shadow/workhours.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/datewindow.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/repeat.h"

#include <algorithm>

using namespace syncmodel;

namespace synch {

namespace {

CDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    CDateTime date;
    date.SetDateTime(year, month, day, hour, minute, second);
    return date;
}

QString text(const CDateTime& date)
{
    QString out;
    FormatIsoDateTime(date, out, false);
    return out;
}

CDateTime now()
{
    CDateTime current;
    GetCurrentDateTime(current, false);
    return current;
}

/// The first and the last moment that a window's text can hold.
CDateTime firstWindowDate()
{
    return at(100, 1, 1);
}

CDateTime lastWindowDate()
{
    return at(4500, 12, 31, 23, 59, 59);
}

/// A window's edge stepped beyond the moments that its text can hold stops at them: its text
/// would be empty, and an empty end would put every dated entry outside the window.
CDateTime withinWindowDates(const CDateTime& edge, const CDateTime& beyond)
{
    if (!edge.IsValid())
        return beyond;
    return std::clamp(edge, firstWindowDate(), lastWindowDate());
}

/// The window of a group from its start and end settings; `floor` bounds a calendar start.
void computeGroup(CSynchSetup& setup, int type, const CDateTime* floor)
{
    const CDateTime current = now();
    CDateTime start = firstWindowDate();
    if (setup.GetStartUnit(type) != 0)
        ComputeDateWindowLimit(start, current, setup.GetStartCount(type), setup.GetStartUnit(type),
                               true);
    start = withinWindowDates(start, firstWindowDate());
    if (floor && start < *floor)
        start = *floor;
    setup.SetStartTimeText(type, text(start));
    CDateTime end = lastWindowDate();
    if (setup.GetEndUnit(type) != 0)
        ComputeDateWindowLimit(end, current, setup.GetEndCount(type), setup.GetEndUnit(type),
                               false);
    setup.SetEndTimeText(type, text(withinWindowDates(end, lastWindowDate())));
}

QString firstValue(const CvData& data, const QString& name)
{
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        if (property.GetName() == name && !property.GetValue().isEmpty())
            return property.GetValue();
    }
    return {};
}

} // namespace

void CShadow::computeWindows()
{
    keepPreviousStartsAsCleanTimes();
    bool calendar = false;
    for (int type = 0; type <= kToDos; ++type)
        calendar = calendar || m_setup->IsDataTypeEnabled(type);
    if (calendar) {
        CDateTime floor = at(1991, 1, 1);
        const QString minimum = m_setup->GetMinStartTime();
        if (!minimum.isEmpty()) {
            CDateTime given;
            ParseIsoDateTime(&minimum, given);
            if (given.IsValid())
                floor = at(given.GetYear(), given.GetMonth(), given.GetDay());
        }
        computeGroup(*m_setup, kAppointments, &floor);
    }
    for (int type : {kEmail, kNotes}) {
        if (m_setup->IsDataTypeEnabled(type))
            computeGroup(*m_setup, type, nullptr);
    }
    for (int type = 0; type < kDataTypes; ++type)
        computeCleanTime(type);
}

/// A type that keeps its shadow only back to a cut-off starts from the window of the last run.
void CShadow::keepPreviousStartsAsCleanTimes()
{
    for (int type = 0; type < kDataTypes; ++type) {
        if ((m_setup->GetUseShadowCutoff() & (1u << type))
            && m_setup->GetCleanTimeDate(type).isEmpty())
            m_setup->SetCleanTimeDate(type, m_setup->GetStartTimeText(type));
    }
}

/// The date before which a type's entries have aged out: behind the window by the clean-up span
/// for a shadow cut-off, or the clean-up span from now, at most the window's start, for a side
/// that cleans its store up.
void CShadow::computeCleanTime(int type)
{
    const std::uint16_t bit = std::uint16_t(1u << type);
    const CDateTime oldest = firstWindowDate();
    if (m_setup->GetUseShadowCutoff() & bit) {
        CDateTime start = oldest;
        if (m_setup->GetStartUnit(type) != 0)
            ComputeDateWindowLimit(start, now(), m_setup->GetStartCount(type),
                                   m_setup->GetStartUnit(type), true);
        CDateTime clean = oldest;
        if (oldest < start && m_setup->GetCleanTimeUnit(type) != 0)
            ComputeDateWindowLimit(clean, start, m_setup->GetCleanTimeCount(type),
                                   m_setup->GetCleanTimeUnit(type), true);
        const QString cleanText = text(clean);
        const bool restarting = (m_setup->GetNewShadow() & bit) || (m_setup->GetNewSource() & bit);
        if (restarting || cleanText > m_setup->GetCleanTimeDate(type))
            m_setup->SetCleanTimeDate(type, cleanText);
        return;
    }
    if (!m_setup->IsDataTypeEnabled(type) || m_setup->GetDataRequired(type) != 0)
        return;
    for (int side = 0; side < 2; ++side) {
        if (!(m_setup->GetUseCleanUp(side) & bit))
            continue;
        if (m_setup->GetWriteMode() == 0)
            m_setup->SetWriteMode(1);
        if (m_setup->GetCleanTimeDate(type).isEmpty())
            m_setup->SetWarnCleanUp(1);
        CDateTime clean = oldest;
        if (m_setup->GetCleanTimeUnit(type) != 0)
            ComputeDateWindowLimit(clean, now(), m_setup->GetCleanTimeCount(type),
                                   m_setup->GetCleanTimeUnit(type), true);
        QString cleanText = text(clean);
        const QString start = m_setup->GetStartTimeText(type);
        if (cleanText > start)
            cleanText = start;
        m_setup->SetCleanTimeDate(type, cleanText);
        return;
    }
}

/// Marks an entry outside the run's scope; true when it has also aged out of the window.
bool CShadow::outOfScope(CEntity& entity, int side)
{
    CEntry& entry = *entity.entry[side];
    const CvData* data = entry.GetData();
    const int type = entity.type;
    if (!data || !(type <= kToDos || type == kEmail || type == kNotes))
        return false;
    const QString start = m_setup->GetStartTimeText(type);
    const QString end = m_setup->GetEndTimeText(type);
    const QString clean = m_setup->GetCleanTimeDate(type);
    const bool cutOff = (m_setup->GetUseShadowCutoff() & (1u << type)) != 0;
    const QString date = firstValue(*data, type <= kToDos ? u"DTSTART"_qs : u"DATE"_qs);
    const QString rule = type <= kToDos ? firstValue(*data, u"RRULE"_qs) : QString();
    auto filter = [&] {
        entry.SetFilterWord(std::int16_t(entry.GetFilterWord() | kOutsideWindow));
        m_dirty = true;
    };
    auto lastOccurrence = [&](const QString& from) {
        CvRepeat repeat;
        repeat.Parse(rule);
        return repeat.GetEndDate(from);
    };
    if (type == kEmail)
        takeAttachments(entry);

    if (type < kToDos || type == kToDos) {
        const QString due = type == kToDos ? firstValue(*data, u"DUE"_qs) : QString();
        if (type == kToDos && (m_setup->GetFilterFlags() & 1)
            && !firstValue(*data, u"COMPLETED"_qs).isEmpty()) {
            filter();
            return false;
        }
        const QString reference = type == kToDos ? due : date;
        const bool repeating = !rule.isEmpty();
        const bool outside = (repeating && lastOccurrence(reference) < start)
                             || (!repeating && !reference.isEmpty() && reference < start)
                             || (!date.isEmpty() && date >= end);
        if (outside) {
            filter();
            if (cutOff)
                return repeating ? lastOccurrence(reference) < clean
                                 : !reference.isEmpty() && reference < clean;
            return date.isEmpty() || date < end;
        }
        if (type == kAppointments && !date.isEmpty() && m_setup->block().entriesWorkHours == 2
            && !IsInWorkHours(date, *m_setup))
            filter();
        return false;
    }

    const bool outside = !date.isEmpty() && (date < start || date >= end);
    if (outside) {
        filter();
        return cutOff ? date < clean : date < end;
    }
    if (type == kEmail) {
        const QString folder = firstValue(*data, u"FOLDER"_qs);
        const std::uint32_t mask = m_setup->GetFolderMask();
        const struct
        {
            const char16_t* name;
            std::uint32_t bit;
        } folders[] = {{u"<Draft>", 1}, {u"<Outbox>", 2}, {u"<Sent>", 4}, {u"<Inbox>", 8}};
        bool known = false;
        for (const auto& kind : folders) {
            if (folder == QString::fromUtf16(kind.name)) {
                known = true;
                if (!(mask & kind.bit))
                    filter();
            }
        }
        if (!known && mailSize(*data) > m_setup->GetMemoLimit())
            filter();
        return false;
    }
    // Only the exact colour numbers "0" to "4" choose a colour; any other status is kept.
    const QString status = firstValue(*data, u"STATUS"_qs);
    const bool colourNumber = status.size() == 1 && status[0] >= u'0' && status[0] <= u'4';
    if (colourNumber && !(m_setup->GetColourMask() & (1u << (status[0].unicode() - u'0'))))
        filter();
    return false;
}

/// Attachments left out of e-mail are marked; once they are wanted again they are sent, and the
/// mark goes so that they count as changes of the entry and are sent only once.
void CShadow::takeAttachments(CEntry& entry)
{
    CvData& data = *entry.GetData();
    for (int index = 0; index < data.GetCount(); ++index) {
        CvProperty& property = *data.GetAt(index);
        if (property.GetName() != u"ATTACH")
            continue;
        if (m_setup->GetExcludeAttachments()) {
            entry.SetAttachmentWord(1);
        } else if (entry.GetAttachmentWord()) {
            property.SetNumber(1);
            if (entry.GetAction() == kSrc)
                entry.SetAction(kAmd);
        }
    }
    if (!m_setup->GetExcludeAttachments() && entry.GetAttachmentWord()) {
        entry.SetAttachmentWord(0);
        m_attachmentsComeBack = true;
        m_dirty = true;
    }
}

std::int64_t CShadow::mailSize(const CvData& data) const
{
    std::int64_t size = 0;
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        if (property.GetName() == u"BODY")
            size += property.GetValue().size();
        else if (property.GetName() == u"ATTACH" && m_setup->GetExcludeAttachments() == 0
                 && property.GetParameters().contains(u"VALUE=BINARY2"_qs))
            size += SplitBinaryValue(property.GetValue()).count;
    }
    return size;
}

} // namespace synch
