// Reconciliation: what each side's entry carries to the other side, with conflicts resolved and
// the insertions of one item on both sides paired.

#include "sync/synch/shadow/shadow.h"

#include "sync/synch/shadow/companions.h"
#include "sync/synch/shadow/describe.h"
#include "sync/synch/shadow/names.h"
#include "sync/synch/shadow/summary.h"

#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/maps/mapdata.h"
#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/valuetext.h"

#include "platform/automation/automation.h"
#include "platform/resources/resourcemodule.h"

#include <QHash>
#include <QMultiHash>
#include <QRegularExpression>

#include <algorithm>
#include <exception>
#include <set>
#include <vector>

using namespace syncmodel;

namespace synch {

namespace {

enum HoldMark : std::int16_t { kNoHold = 0, kDeletionIgnored = 1, kNameRefused = 2 };

constexpr int kStringRefusedInsertion = 20151;
constexpr int kStringRefusedAmendment = 20152;
constexpr int kStringRefusedContact = 20154;
constexpr int kStringChangedOnBothSides = 1052;
constexpr int kStringNeitherWins = 1053;
constexpr int kStringKeptDifferent = 1054;
/// The conflict settings by which one side's value wins; any other lets neither win.
constexpr int kSideZeroWins = 0;
constexpr int kSideOneWins = 1;
/// The member of a side-0 application's automation object that answers its display name.
constexpr std::int32_t kAppNameMember = 3;

bool hasBit(std::uint16_t mask, int type)
{
    return type < kTypeSlots && (mask & (1u << type)) != 0;
}

QString uidOf(const CEntry& entry)
{
    return entry.GetUid() ? entry.GetUid()->GetValue() : QString();
}

/// Empty when the object has no name to give.
QString dispatchedAppName(platform::IAutomation& dispatch)
{
    platform::Variant result;
    if (dispatch.invoke(kAppNameMember, {}, result) != 0)
        return {};
    return result.toText();
}

void clearUid(CEntry& entry)
{
    if (entry.GetUid())
        entry.GetUid()->SetValue({});
}

bool outsideWindow(const CEntry& entry)
{
    return (entry.GetFilterWord() & kOutsideWindow) != 0;
}

const CMapData* mapDataOf(const CvProperty& property)
{
    return dynamic_cast<const CMapData*>(property.GetLink());
}

bool anyChanged(const CEntry& entry, bool skipAttachments)
{
    const CvData* data = entry.GetData();
    for (int index = 0; data && index < data->GetCount(); ++index) {
        const CvProperty& property = *data->GetAt(index);
        if (skipAttachments && property.GetName() == u"ATTACH")
            continue;
        if (property.GetNumber() != 0)
            return true;
    }
    return false;
}

void markAllUnchanged(CEntry& entry)
{
    CvData* data = entry.GetData();
    for (int index = 0; index < data->GetCount(); ++index)
        data->GetAt(index)->SetNumber(0);
    data->UpdateHash();
}

/// The folders that a mail passes on its way out, in their order.
const QString kWayOut[] = {u"<Draft>"_qs, u"<Outbox>"_qs, u"<Sent>"_qs};
/// What tells where a mail stands on its way out: its folder, and the time that its side gave it
/// there, such as a draft's last change or the moment it was sent.
const QString kWayOutProperties[] = {u"FOLDER"_qs, u"DATE"_qs};
/// What tells one mail from another wherever it stands on its way out.
const QString kMailContent[] = {u"SUBJECT"_qs, u"TO"_qs, u"CC"_qs, u"BCC"_qs, u"BODY"_qs};

/// The place of the entry's mail on its way out, from 0 for a draft; -1 for one in no folder
/// of the way.
int placeOnTheWayOut(const CEntry& entry)
{
    const CvProperty* folder = entry.GetData()->Find(u"FOLDER"_qs);
    if (!folder)
        return -1;
    const auto* found = std::ranges::find(kWayOut, folder->GetValue());
    return found == std::end(kWayOut) ? -1 : int(found - std::begin(kWayOut));
}

/// The side of a pair of mails whose mail is further on its way out than the other side's; -1
/// when both stand in one folder or either stands in none of the way.
int sideFurtherOnTheWayOut(const CEntity& entity)
{
    if (entity.type != syncmodel::kEmail || !entity.hasBothEntries())
        return -1;
    const int zero = placeOnTheWayOut(*entity.entry[0]);
    const int one = placeOnTheWayOut(*entity.entry[1]);
    if (zero < 0 || one < 0 || zero == one)
        return -1;
    return zero > one ? 0 : 1;
}

bool isWayOutProperty(const CvProperty& property)
{
    return std::ranges::find(kWayOutProperties, property.GetName()) != std::end(kWayOutProperties);
}

/// The subject, recipients and body of the entry's mail in substance, by which its copy in
/// another folder is found.
QString mailContentKey(const CEntry& entry)
{
    QStringList values;
    for (const QString& name : kMailContent) {
        const CvProperty* property = entry.GetData()->Find(name);
        values << (property ? ValueInSubstance(*property) : QString());
    }
    return values.join(QChar(0x1F));
}

QString valueNamed(const CEntry& entry, const QString& name)
{
    const CvProperty* property = entry.GetData()->Find(name);
    return property ? property->GetValue() : QString();
}

/// Clears the flags of the entry's folder and time on the way out: whether another property is
/// still flagged.
bool unflagTheWayOut(CEntry& entry)
{
    CvData& data = *entry.GetData();
    bool any = false;
    for (int index = 0; index < data.GetCount(); ++index) {
        CvProperty& property = *data.GetAt(index);
        if (isWayOutProperty(property))
            property.SetNumber(0);
        else
            any = any || property.GetNumber() != 0;
    }
    return any;
}

bool sameForConflict(const CvProperty& a, const CvProperty& b)
{
    const CMapData* first = mapDataOf(a);
    const CMapData* second = mapDataOf(b);
    if (first && second)
        return first->GetMapId() == second->GetMapId();
    if (first || second)
        return false;
    return a.GetName() == b.GetName() && KindInOneForm(a) == KindInOneForm(b);
}

QString vObjectText(const CEntry& entry)
{
    QString text;
    EntryToText(text, &entry, nullptr, false);
    return text;
}

bool sameProperty(const CvProperty& a, const CvProperty& b)
{
    return sameForConflict(a, b) || PropertyEquals(a, b) != 0;
}

/// Whether `data` holds `property` with the same value; `start` is that of the property's entry.
bool holdsAlike(const CvData& data, const CvProperty& property, const QString& start)
{
    const QString value = ValueInSubstance(property, start);
    const QString theirStart = StartOf(data.Properties());
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& other = *data.GetAt(index);
        if (sameProperty(property, other) && ValueInSubstance(other, theirStart) == value)
            return true;
    }
    return false;
}

bool holdsAny(const CvData& data, const CvProperty& property)
{
    for (int index = 0; index < data.GetCount(); ++index) {
        if (sameProperty(property, *data.GetAt(index)))
            return true;
    }
    return false;
}

bool holdsAValueOf(const CvData& data, const CvProperty& property)
{
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& other = *data.GetAt(index);
        if (sameProperty(property, other) && !HoldsNothing(other))
            return true;
    }
    return false;
}

/// Whether `data` holds a mail's date that is the moment of `date` as its store keeps it.
bool holdsMailDateOf(const CvData& data, const CvProperty& date)
{
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& other = *data.GetAt(index);
        if (other.GetName() == date.GetName() && IsSameMailDate(other.GetValue(), date.GetValue()))
            return true;
    }
    return false;
}

/// Whether `theirs` does not hold `property` alike. A property of an application's own upkeep,
/// or a formatted name that one side makes from the name, is no difference when the other side
/// has none, and a line that holds nothing none where the other holds no value of it; a zone line
/// is none at all, the times that follow its clock being compared; nor is a mail's date that the
/// other side's store keeps only to the minute.
bool differsFrom(const CvProperty& property, const CvData& mine, const CvData& theirs, int type)
{
    if (IsZoneLine(property.GetName()))
        return false;
    if (HoldsNothing(property) && !holdsAValueOf(theirs, property))
        return false;
    if (type == syncmodel::kEmail && property.GetName() == u"DATE"
        && holdsMailDateOf(theirs, property))
        return false;
    const bool upkeep = IsUpkeepProperty(property.GetName(), type);
    return !holdsAlike(theirs, property, StartOf(mine.Properties()))
           && !(upkeep && !holdsAny(theirs, property));
}

/// The files of a mail that the profile leaves out of what the other side reads: that side
/// holds none of them, or none that it gives.
bool isLeftOutAttachment(const CEntry& entry, const CvProperty& property)
{
    return entry.GetAttachmentWord() != 0 && property.GetName() == u"ATTACH";
}

/// Flags each property of `entry` that `other` does not hold alike, and clears the rest. Whether
/// any was flagged.
bool flagDifferences(CEntry& entry, const CEntry& other, int type)
{
    CvData& data = *entry.GetData();
    bool any = false;
    for (int index = 0; index < data.GetCount(); ++index) {
        CvProperty& property = *data.GetAt(index);
        const bool differs = !isLeftOutAttachment(entry, property)
                             && differsFrom(property, data, *other.GetData(), type);
        property.SetNumber(differs ? 1 : 0);
        any = any || differs;
    }
    return any;
}

/// A mail moves one way only on its way out: its folder and time go from the side further on,
/// `ahead`, to the other, whether the run settles the pair's other fields or leaves them.
void carryTheWayOutFrom(CEntity& entity, int ahead)
{
    CEntry& entry = *entity.entry[ahead];
    CvData& data = *entry.GetData();
    const CvData& theirs = *entity.entry[1 - ahead]->GetData();
    const bool carriesOthers = entry.GetAction() == kAmd;
    bool any = false;
    for (int index = 0; index < data.GetCount(); ++index) {
        CvProperty& property = *data.GetAt(index);
        if (isWayOutProperty(property) && differsFrom(property, data, theirs, entity.type)) {
            property.SetNumber(1);
            any = true;
        } else if (!carriesOthers) {
            property.SetNumber(0);
        }
    }
    if (any)
        entry.SetAction(kAmd);
    data.UpdateHash();
}

/// Whether the data holds the line as it stands: its name, parameters and value.
bool holdsLine(const CvData& data, const CvProperty& line)
{
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& held = *data.GetAt(index);
        if (held.GetName() == line.GetName() && held.GetParameters() == line.GetParameters()
            && held.GetValue() == line.GetValue())
            return true;
    }
    return false;
}

bool holdsAnyNamed(const CvData& data, const QString& name)
{
    for (int index = 0; index < data.GetCount(); ++index) {
        if (data.GetAt(index)->GetName() == name)
            return true;
    }
    return false;
}

/// Each side's properties that the other side does not hold alike, side 0's first. Given what
/// each side held at the last run, a field that the other side holds none of, now or then, is
/// none that it keeps.
std::unique_ptr<CvData> differencesOf(const CEntity& entity, std::array<CEntry, 2>& bySide,
                                      const std::array<const CvData*, 2>* lastRun)
{
    auto differing = std::make_unique<CvData>(entity.entry[0]->GetData()->GetType());
    const bool onTheWayOut = sideFurtherOnTheWayOut(entity) >= 0;
    for (int side = 0; side < 2; ++side) {
        const CvData& data = *entity.entry[side]->GetData();
        const CvData& theirs = *entity.entry[1 - side]->GetData();
        for (int index = 0; index < data.GetCount(); ++index) {
            const CvProperty& property = *data.GetAt(index);
            const QString& name = property.GetName();
            const bool keptByThem = !lastRun || holdsAnyNamed(theirs, name)
                                    || holdsAnyNamed(*(*lastRun)[1 - side], name);
            if (!keptByThem || (onTheWayOut && isWayOutProperty(property))
                || isLeftOutAttachment(*entity.entry[side], property)
                || !differsFrom(property, data, theirs, entity.type))
                continue;
            for (CvData* list : {differing.get(), bySide[side].GetData()})
                list->AddProperty(std::make_unique<CvProperty>(
                    property.GetName(), property.GetParameters(), property.GetValue()));
        }
    }
    return differing;
}

/// Whether the two hold the same lines, in whatever order.
bool holdsTheSameLines(const CvData& a, const CvData& b)
{
    const auto linesOf = [](const CvData& data) {
        QStringList lines;
        for (int index = 0; index < data.GetCount(); ++index) {
            const CvProperty& line = *data.GetAt(index);
            lines << line.GetName() + u';' + line.GetParameters() + u':' + line.GetValue();
        }
        lines.sort();
        return lines;
    };
    return linesOf(a) == linesOf(b);
}

QString namesOf(const CvData& data)
{
    QStringList names;
    for (int index = 0; index < data.GetCount(); ++index) {
        if (!names.contains(data.GetAt(index)->GetName()))
            names << data.GetAt(index)->GetName();
    }
    return names.join(u", "_qs);
}

/// The first changed property of `data` that is `property` with the same value, whatever the
/// form in which each side writes it, or null.
CvProperty* changedAlike(CvData& data, const CvProperty& property)
{
    const QString value = ValueInSubstance(property);
    for (int index = 0; index < data.GetCount(); ++index) {
        CvProperty& other = *data.GetAt(index);
        if (other.GetNumber() && sameProperty(property, other) && ValueInSubstance(other) == value)
            return &other;
    }
    return nullptr;
}

/// Whether `data` holds `property` with a value other than `value`.
bool holdsOtherValue(const CvData& data, const CvProperty& property, const QString& value)
{
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& other = *data.GetAt(index);
        if (!other.GetValue().isEmpty() && sameProperty(property, other)
            && ValueInSubstance(other) != value)
            return true;
    }
    return false;
}

/// Drops the changed, emptied properties of `data` that are `property`: the removal of the value
/// that `property`'s new value replaced, unless `other` still holds another value that the
/// removal may be about. A removal left unwritten would be carried again by the next run.
void settleRemovalsOf(CvData& data, const CvProperty& property, const CvData& other)
{
    if (holdsOtherValue(other, property, ValueInSubstance(property)))
        return;
    CvPropertyArray& properties = data.Properties();
    for (int index = properties.GetSize() - 1; index >= 0; --index) {
        const CvProperty& removal = *properties.GetAt(index);
        if (removal.GetNumber() && removal.GetValue().isEmpty() && sameProperty(property, removal))
            properties.RemoveAt(index);
    }
}

/// The property of `data` that `property` meets in a conflict: the first changed one with a value
/// of the same field, else the first of the same field. A side that gives a field in another form
/// than the last run knew reports the old form's removal beside the new value.
CvProperty* conflictingWith(CvData& data, const CvProperty& property)
{
    CvProperty* first = nullptr;
    for (int index = 0; index < data.GetCount(); ++index) {
        CvProperty& other = *data.GetAt(index);
        if (!sameForConflict(property, other))
            continue;
        if (other.GetNumber() && !other.GetValue().isEmpty())
            return &other;
        if (!first)
            first = &other;
    }
    return first;
}

/// The properties of `data`, those that hold a value first: a side that gives a field in another
/// form than the last run knew reports the old form's removal beside the new value, and it is the
/// value that meets the other side's in a conflict.
std::vector<CvProperty*> valuesFirst(CvData& data)
{
    std::vector<CvProperty*> properties;
    for (int index = 0; index < data.GetCount(); ++index)
        properties.push_back(data.GetAt(index));
    std::ranges::stable_partition(
        properties, [](const CvProperty* property) { return !property->GetValue().isEmpty(); });
    return properties;
}

/// A losing side's removals of the field that `other` holds stay on that side: carried, they
/// would remove the value that the other side keeps.
void keepRemovalsFrom(CvData& loser, const CvProperty& other)
{
    for (int index = 0; index < loser.GetCount(); ++index) {
        CvProperty& removal = *loser.GetAt(index);
        if (removal.GetNumber() && removal.GetValue().isEmpty() && sameForConflict(other, removal))
            removal.SetNumber(0);
    }
}

/// Both sides changed a property to the same value, each perhaps in its own form, as a phone
/// that took a change gives it back as its own: no conflict, and nothing of it goes across,
/// neither the value nor the removal of the value it replaced. Whether any was settled.
bool settleAgreeingChanges(CvData& first, CvData& second)
{
    bool settled = false;
    for (int index = 0; index < first.GetCount(); ++index) {
        CvProperty& p = *first.GetAt(index);
        if (!p.GetNumber() || p.GetValue().isEmpty())
            continue;
        CvProperty* q = changedAlike(second, p);
        if (!q)
            continue;
        p.SetNumber(0);
        q->SetNumber(0);
        settleRemovalsOf(first, p, second);
        settleRemovalsOf(second, p, first);
        settled = true;
    }
    if (settled) {
        first.UpdateHash();
        second.UpdateHash();
    }
    return settled;
}

/// Whether `property` is a changed line that `ownAmendment`, the side's own amendment still to
/// be written when the shadow was read, held with the same value: the side's own change, which
/// no write to it made.
bool isOwnChangeStillToGo(const CvProperty& property, const CvData* ownAmendment)
{
    if (!ownAmendment || !property.GetNumber())
        return false;
    const QString value = ValueInSubstance(property);
    for (int index = 0; index < ownAmendment->GetCount(); ++index) {
        const CvProperty& line = *ownAmendment->GetAt(index);
        if (line.GetNumber() && sameProperty(property, line) && ValueInSubstance(line) == value)
            return true;
    }
    return false;
}

/// Whether a changed line of `reported` that is not the side's own change still to go holds, in
/// whatever form, the value to which the amendment `sent` changed that field: the side took the
/// write. An emptied line, the removal of a field, holds the removal that was sent of it, as the
/// completion of a to-do that was opened again.
bool holdsAChangeSent(const CvData& reported, const CvData& sent, const CvData* ownAmendment)
{
    for (int index = 0; index < reported.GetCount(); ++index) {
        const CvProperty& property = *reported.GetAt(index);
        if (!property.GetNumber() || isOwnChangeStillToGo(property, ownAmendment))
            continue;
        const QString value = ValueInSubstance(property);
        for (int at = 0; at < sent.GetCount(); ++at) {
            const CvProperty& line = *sent.GetAt(at);
            if (line.GetNumber() && sameProperty(property, line) && ValueInSubstance(line) == value)
                return true;
        }
    }
    return false;
}

/// The lines that a field-level write of an amendment carries: those that it changed, and for a
/// calendar's entry the companions that go with each of them and theirs in turn, which a device
/// may make anew from them, as the end of a meeting from its start, or the due day of a to-do that
/// is opened again and the start from that day. A mail's companions are its folders, which only
/// its user moves.
class LinesSent
{
public:
    LinesSent(const CvData& sent, int type)
        : m_sent(sent)
        , m_lists(type <= syncmodel::kToDos ? CompanionsOf(type) : std::vector<CompanionList>())
    {
        for (int index = 0; index < sent.GetCount(); ++index) {
            const CvProperty& line = *sent.GetAt(index);
            if (line.GetNumber())
                addCompanionsOf(line.GetName());
        }
    }

    bool holds(const CvProperty& property) const
    {
        if (m_companions.contains(property.GetName()))
            return true;
        for (int index = 0; index < m_sent.GetCount(); ++index) {
            const CvProperty& line = *m_sent.GetAt(index);
            if (line.GetNumber() && sameForConflict(property, line))
                return true;
        }
        return false;
    }

private:
    void addCompanionsOf(const QString& key)
    {
        for (const CompanionList& list : m_lists) {
            if (list.key != key)
                continue;
            for (const QString& companion : list.companions) {
                if (m_companions.insert(companion).second)
                    addCompanionsOf(companion);
            }
        }
    }

    const CvData& m_sent;
    const std::vector<CompanionList> m_lists;
    std::set<QString> m_companions;
};

/// The keys by which a summary can only match summaries that share one. Contacts that match share
/// the first key property that holds a value (the comparison looks at the first of them) or a
/// number.
struct PairingKeys
{
    static QString ofHash(std::uint32_t hash) { return u"H"_qs + QString::number(hash); }
    static QString ofKey(int index, std::uint32_t hash)
    {
        return u"K%1:%2"_qs.arg(index).arg(hash);
    }
    static QString ofNumber(const CvProperty& number)
    {
        return u"T"_qs + number.GetParameters() + QChar(0x1F) + number.GetValue();
    }
};

QStringList pairingKeys(const CvSummary& summary)
{
    if (!summary.isContact())
        return {PairingKeys::ofHash(summary.GetHash())};
    QStringList keys;
    for (int index = 0; index < summary.GetCount(); ++index) {
        const auto& key = static_cast<const CvSumProp&>(*summary.GetAt(index));
        if (key.changed != 0) {
            keys << PairingKeys::ofKey(index, key.GetHash());
            break;
        }
    }
    if (keys.isEmpty())
        keys << u"K-"_qs;
    if (const CvPropertyArray* numbers = summary.numberList()) {
        for (const auto& number : *numbers)
            keys << PairingKeys::ofNumber(*number);
    }
    return keys;
}

} // namespace

int IsHousekeepingProperty(const QString& name, int type, std::uint16_t loggingLevel)
{
    if (name == u"UID")
        return 1;
    if (loggingLevel & kTraceCalls)
        return 0;
    if (name == u"STATUS"
        && (type == syncmodel::kAppointments || type == syncmodel::kToDos
            || type == syncmodel::kEmail))
        return 0;
    if (name == u"PRIORITY" && (type == syncmodel::kToDos || type == syncmodel::kEmail))
        return 0;
    static const QStringList kHousekeeping = {u"PRODID"_qs,
                                              u"CLASS"_qs,
                                              u"X-CLASS"_qs,
                                              u"DALARM"_qs,
                                              u"CATEGORIES"_qs,
                                              u"X-CATEGORIES"_qs,
                                              u"X-GWJ-CAT"_qs,
                                              u"X-IRMC-LUID"_qs,
                                              u"X-VELOAGENDAENTRYTYPE"_qs,
                                              u"REV"_qs,
                                              u"STATUS"_qs,
                                              u"PRIORITY"_qs,
                                              u"X-VOSSA-ORIGUID"_qs,
                                              u"SEQUENCE"_qs,
                                              u"X-METHOD"_qs,
                                              u"X-MORLITH-LUID"_qs,
                                              u"X-VELO-TODOLIST"_qs,
                                              u"ATTENDEE"_qs,
                                              u"LAST-MODIFIED"_qs,
                                              u"X-VOSSA-PARENT-UID"_qs};
    return kHousekeeping.contains(name) ? 1 : 0;
}

bool IsUpkeepProperty(const QString& name, int type)
{
    return IsHousekeepingProperty(name, type, 0) != 0 || name == u"FN"
           || (name == u"STATUS" && type == syncmodel::kAppointments);
}

QString CShadow::describe(const CEntry& entry, int type, int side) const
{
    return DescribeEntry(entry.GetData(), type, m_setup->GetRunFlags(side), true, m_strings);
}

std::uint16_t CShadow::loggingLevel() const
{
    return m_environment ? m_environment->GetLoggingLevel() : 0;
}

/// A side's new item outside the window, where the other side has none, goes with its entity.
void CShadow::noteNewLeftOutside(const CEntity& entity)
{
    for (int side = 0; side < 2; ++side) {
        const CEntry& entry = *entity.entry[side];
        if (entry.GetAction() == kIns && outsideWindow(entry)
            && uidOf(*entity.entry[1 - side]).isEmpty())
            m_leftOutsideWindow[side][entity.type].insert(uidOf(entry));
    }
}

int CShadow::Reconcile(ISynchProgress* progress, int mode)
{
    forgetChildrenByParent();
    for (auto& side : m_lists) {
        for (auto& list : side)
            list.clear();
    }
    for (int side = 0; side < 2; ++side) {
        deleteByType[side].fill(0);
        deleteTotal[side] = 0;
        for (auto& uids : m_leftOutsideWindow[side])
            uids.clear();
    }
    changeCount = 0;
    deleteCount = 0;
    pairMovedBookmarks();
    keepWhatChangedFoldersHold();

    for (const auto& owned : m_entities) {
        CEntity& entity = *owned;
        if (!entity.entry[0] || !entity.entry[1])
            continue;
        const int silentSides = markUnreported(entity);
        m_attachmentsComeBack = false;
        // An entity goes once each side has aged out of the window or no longer has the item.
        bool anyExpired = false;
        bool bothGone = true;
        for (int side = 0; side < 2; ++side) {
            const bool expired = outOfScope(entity, side);
            const CEntry& entry = *entity.entry[side];
            const bool absent =
                uidOf(entry).isEmpty() || (entry.GetAction() == kDel && !outsideWindow(entry));
            anyExpired = anyExpired || expired;
            bothGone = bothGone && (expired || absent);
        }
        if (anyExpired) {
            m_dirty = true;
            if (bothGone) {
                noteNewLeftOutside(entity);
                forget(entity);
                entity.entry[0].reset();
                entity.entry[1].reset();
                continue;
            }
        }
        keepSilenceOutsideTheWindow(entity, silentSides);
        takeOutcomeOfAmendmentSent(entity);
        const bool skipAttachments = entity.type == syncmodel::kEmail;
        for (const auto& entry : entity.entry) {
            if (entry->GetAction() == kAmd
                && !anyChanged(*entry, skipAttachments && entry->GetAttachmentWord() != 0)) {
                entry->SetAction(kSrc);
                m_dirty = true;
            }
        }
        bool restore = mode != 0 || restoresInSlowRun(entity)
                       || restoresSilence(entity, silentSides)
                       || m_keptWithFolder.contains(&entity);
        if (!restore) {
            for (int side = 0; side < 2; ++side) {
                const CEntry& entry = *entity.entry[side];
                if (entry.GetAction() == kDel && entry.GetHoldMark() == kDeletionIgnored
                    && !hasBit(m_setup->GetIgnoreFlags(side, kIgnoreDeletes), entity.type))
                    restore = true;
            }
        }
        decide(entity, restore, progress);
        sortIntoLists(entity);
        for (int side = 0; side < 2; ++side)
            settleSide(entity, side, progress);
        nameKeptDifferentInSlowRun(entity, progress);
    }
    m_beforeReport.clear();
    m_amendmentsSent.clear();
    m_keptWithFolder.clear();
    return 0;
}

void CShadow::takeOutcomeOfAmendmentSent(CEntity& entity)
{
    for (int sender = 0; sender < 2; ++sender) {
        const auto sent = m_amendmentsSent.constFind(entity.entry[sender].get());
        CEntry& receiver = *entity.entry[1 - sender];
        // Where both sides had amendments still to go, the receiver's own stays its change, also
        // of a line that goes with one that it was sent, as an end with a start.
        const CvData* ownAmendment = m_amendmentsSent.value(&receiver).get();
        if (sent == m_amendmentsSent.cend() || receiver.GetAction() != kAmd
            || !holdsAChangeSent(*receiver.GetData(), **sent, ownAmendment))
            continue;
        const LinesSent lines(**sent, entity.type);
        CvPropertyArray& properties = receiver.GetData()->Properties();
        for (int index = properties.GetSize() - 1; index >= 0; --index) {
            CvProperty& property = *properties.GetAt(index);
            if (!property.GetNumber() || !lines.holds(property)
                || isOwnChangeStillToGo(property, ownAmendment))
                continue;
            // A line that the side gives no longer is one that it does not keep of the write.
            if (property.GetValue().isEmpty())
                properties.RemoveAt(index);
            else
                property.SetNumber(0);
        }
        receiver.GetData()->UpdateHash();
        m_dirty = true;
    }
}

/// An entry that its engine did not report is gone, unless the engine reports only changes or
/// did not give all it holds: its silence leaves the entry as it was, also one that an earlier run
/// held back.
int CShadow::markUnreported(CEntity& entity)
{
    int silentSides = 0;
    for (int side = 0; side < 2; ++side) {
        CEntry& entry = *entity.entry[side];
        if (entry.GetAction() != kShd && entry.IsNew() != 0)
            continue;
        if (entry.GetAction() <= kShd) {
            if (!reportsEverything(side, entity.type)) {
                if (entry.GetAction() == kShd)
                    entry.SetAction(kSrc);
            } else if (entry.IsNew() == 0) {
                entry.SetAction(kDel);
                m_dirty = true;
                silentSides |= 1 << side;
            }
        }
        entry.SetNew(1);
    }
    return silentSides;
}

bool CShadow::reportsEverything(int side, int type) const
{
    if (hasBit(m_keptUnreported[side], type))
        return false;
    // In a slow run every side reports all that it holds.
    const bool changesOnly = !isSlow(type) && hasBit(m_setup->GetUseShadowTimes(side), type)
                             && !hasBit(m_setup->GetUseUndeletes(side), type);
    return !changesOnly;
}

/// An engine that reads only the window gives nothing outside it, so its silence there is no
/// deletion: the entry stays as the last run left it, and the pair with it. Taken for deleted on
/// both sides, the pair would be retired, or a change on the other side would go over as a new
/// item beside the one still there.
void CShadow::keepSilenceOutsideTheWindow(CEntity& entity, int silentSides)
{
    for (int side = 0; side < 2; ++side) {
        CEntry& entry = *entity.entry[side];
        if ((silentSides & (1 << side)) && outsideWindow(entry))
            entry.SetAction(kSrc);
    }
}

/// A slow run deletes nothing: where one side no longer holds the entry of a pair, as after a
/// phone lost its records, the other side's entry goes back to it. An entry that left the window
/// is left as the window decides.
bool CShadow::restoresInSlowRun(const CEntity& entity) const
{
    if (!isSlow(entity.type))
        return false;
    return std::ranges::any_of(entity.entry, [](const auto& entry) {
        return entry->GetAction() == kDel && !outsideWindow(*entry);
    });
}

bool CShadow::restoresSilence(const CEntity& entity, int silentSides) const
{
    for (int side = 0; side < 2; ++side) {
        if ((silentSides & (1 << side)) && (m_restoreSilent[side] & (1u << entity.type)))
            return true;
    }
    return false;
}

void CShadow::decide(CEntity& entity, bool restore, ISynchProgress* progress)
{
    CEntry& zero = *entity.entry[0];
    CEntry& one = *entity.entry[1];
    const std::int16_t a = zero.GetAction();
    const std::int16_t b = one.GetAction();
    auto live = [](std::int16_t action) {
        return action == kSrc || action == kIns || action == kAmd;
    };
    auto retire = [&] {
        zero.SetAction(kDtd);
        one.SetAction(kDtd);
        forgetUid(0, entity.type, zero);
        forgetUid(1, entity.type, one);
        m_dirty = true;
    };
    if ((a == kDel && (uidOf(one).isEmpty() || b == kRei))
        || (b == kDel && (uidOf(zero).isEmpty() || a == kRei))) {
        retire();
    } else if (a == kDel && b == kDel) {
        if (progress) {
            progress->LogEx(kLogDel, entity.type, 1, 0, describe(one, entity.type, 1),
                            vObjectText(one), {});
        }
        retire();
    } else if (restore && a == kDel && live(b)) {
        reinsertFrom(entity, 1);
    } else if (restore && b == kDel && live(a)) {
        reinsertFrom(entity, 0);
    } else if ((a == kAmd && b == kDel) || (a == kDel && b == kAmd)) {
        const int amended = a == kAmd ? 0 : 1;
        reinsertFrom(entity, amended);
        if (progress && (loggingLevel() & kTraceCalls)) {
            const QString message =
                u"The %1 %2 has been converted to an insertion (AMD/DEL override) !"_qs.arg(
                    GetSideAppName(amended, entity.type, m_setup, nullptr, nullptr),
                    DataTypeName(entity.type));
            progress->LogEx(kLogInf, entity.type, 0, 0, message,
                            describe(*entity.entry[amended], entity.type, amended), {});
        }
    } else if (a == kAmd && b == kAmd) {
        resolveConflict(entity, progress);
    }
}

void CShadow::forgetUid(int side, int type, CEntry& entry)
{
    // The side's map would keep naming the entry under the id that it no longer bears, after the
    // entry itself is gone, as when the item comes back to that side under another.
    unmap(side, type, entry);
    clearUid(entry);
}

/// The item goes back to the side that deleted it, from the side that still has it.
void CShadow::reinsertFrom(CEntity& entity, int keeper)
{
    CEntry& gone = *entity.entry[1 - keeper];
    gone.SetAction(kSrc);
    forgetUid(1 - keeper, entity.type, gone);
    entity.entry[keeper]->SetAction(kIns);
    entity.RebuildSummary(keeper, *m_setup, *m_maps);
    m_dirty = true;
}

/// Where both sides changed a property to different values, the type's conflict setting lets
/// side 0's or side 1's value win; any other setting lets neither win, and each side keeps its
/// own value, which the log names as a warning.
void CShadow::resolveConflict(CEntity& entity, ISynchProgress* progress)
{
    m_dirty = true;
    const int mode = m_setup->GetDataConflictMode(entity.type);
    const bool neitherWins = mode != kSideZeroWins && mode != kSideOneWins;
    const int winner = mode == kSideZeroWins ? 0 : 1;
    CEntry& zero = *entity.entry[0];
    CEntry& one = *entity.entry[1];
    std::array<CEntry, 2> conflicting{CEntry(kAmd, zero.GetData()->GetType()),
                                      CEntry(kAmd, one.GetData()->GetType())};
    const bool bringAttachments = entity.type == syncmodel::kEmail && m_attachmentsComeBack;
    bool resolved = false;
    bool reported = false;
    CvData& first = *zero.GetData();
    CvData& second = *one.GetData();
    resolved = settleAgreeingChanges(first, second);
    for (CvProperty* property : valuesFirst(first)) {
        CvProperty& p = *property;
        CvProperty* q = conflictingWith(second, p);
        if (!q)
            continue;
        if (bringAttachments && (p.GetName() == u"ATTACH" || q->GetName() == u"ATTACH")) {
            p.SetNumber(0);
            q->SetNumber(0);
            resolved = true;
            continue;
        }
        if (p.GetNumber() && q->GetNumber() && p.GetValue() == q->GetValue()) {
            p.SetNumber(0);
            q->SetNumber(0);
            resolved = true;
            continue;
        }
        if (!p.GetNumber() || !q->GetNumber())
            continue;
        p.SetNumber(mode == kSideZeroWins ? 1 : 0);
        q->SetNumber(mode == kSideOneWins ? 1 : 0);
        if (mode != kSideZeroWins)
            keepRemovalsFrom(first, *q);
        if (mode != kSideOneWins)
            keepRemovalsFrom(second, p);
        if (IsHousekeepingProperty(p.GetName(), entity.type, loggingLevel())) {
            resolved = true;
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            const CvProperty& value = side == 0 ? p : *q;
            conflicting[side].GetData()->AddProperty(std::make_unique<CvProperty>(
                value.GetName(), value.GetParameters(), value.GetValue()));
        }
        reported = true;
    }
    if (reported && progress) {
        try {
            if (neitherWins)
                logNeitherWins(entity, conflicting, *progress);
            else
                progress->LogEx(kLogCon, entity.type, 0, winner,
                                describe(*entity.entry[winner], entity.type, winner),
                                vObjectText(conflicting[winner]), {});
        } catch (const std::exception&) {
        }
    }
    if (resolved || reported) {
        for (const auto& entry : entity.entry) {
            if (!anyChanged(*entry, false))
                entry->SetAction(kSrc);
        }
    }
}

/// A conflict that no side won leaves the item different on the two sides: a warning names
/// it, its properties and both sides' values.
void CShadow::logNeitherWins(const CEntity& entity, const std::array<CEntry, 2>& conflicting,
                             ISynchProgress& progress) const
{
    const int type = entity.type;
    const QString text =
        FormatText(string(kStringNeitherWins),
                   {describe(*entity.entry[0], type, 0), namesOf(*conflicting[0].GetData()),
                    GetSideAppName(0, type, m_setup, nullptr, nullptr),
                    GetSideAppName(1, type, m_setup, nullptr, nullptr)});
    // A record warning carries its data type second, by which the log files and shows it.
    progress.LogEx(kLogWrnUpd, 0, type, 0, string(kStringChangedOnBothSides), text,
                   vObjectText(conflicting[0]) + vObjectText(conflicting[1]));
}

/// Two insertions paired by their names and numbers may still differ in their other fields.
/// Where both were added since the last run, what one side holds and the other does not goes
/// across, and a field that both hold differently is a conflict, which the conflict setting
/// decides. In a run without the last run's pairs the two may be one item as each application
/// holds it, one of them cut to what it can hold: neither is changed, and a warning names the
/// pair. A pair is never left different silently. When one of the two is an insertion that an
/// earlier run handed over and never learnt the outcome of, the other is, as a rule, the copy
/// that its side made of it: a field that this side holds none of is one that it does not keep,
/// and is not named.
void CShadow::settlePairedContents(CEntity& entity, ISynchProgress* progress)
{
    std::array<bool, 2> differs{};
    for (int side = 0; side < 2; ++side)
        differs[side] = flagDifferences(*entity.entry[side], *entity.entry[1 - side], entity.type);
    const int ahead = sideFurtherOnTheWayOut(entity);
    if (ahead >= 0) {
        for (int side = 0; side < 2; ++side)
            differs[side] = unflagTheWayOut(*entity.entry[side]);
    }
    const bool settle = !hasBit(m_pairsUnknown, entity.type);
    const std::array<const CvData*, 2> heldNow{entity.entry[0]->GetData(),
                                               entity.entry[1]->GetData()};
    const bool handedOver = m_handedOver.contains(entity.entry[0].get())
                            || m_handedOver.contains(entity.entry[1].get());
    if ((differs[0] || differs[1]) && !settle)
        logKeptDifferent(entity, progress, handedOver ? &heldNow : nullptr);
    for (int side = 0; side < 2; ++side)
        entity.entry[side]->SetAction(differs[side] && settle ? kAmd : kSrc);
    if (settle && differs[0] && differs[1])
        resolveConflict(entity, progress);
    if (ahead >= 0)
        carryTheWayOutFrom(entity, ahead);
    for (int side = 0; side < 2; ++side) {
        if (entity.entry[side]->GetAction() == kAmd)
            settleSide(entity, side, progress);
        else
            markAllUnchanged(*entity.entry[side]);
    }
}

std::unique_ptr<CvSummary> CShadow::sentSummaryOf(const CEntity& entity, int side) const
{
    const auto sent = m_handedOver.constFind(entity.entry[side].get());
    if (sent == m_handedOver.cend() || !*sent)
        return nullptr;
    const CvData& now = *entity.entry[side]->GetData();
    bool changed = now.GetCount() != (*sent)->GetCount();
    for (int index = 0; !changed && index < now.GetCount(); ++index)
        changed = !holdsLine(**sent, *now.GetAt(index));
    return changed ? summaryOf(**sent, entity.type) : nullptr;
}

std::unique_ptr<CvSummary> CShadow::sentInCodePageSummaryOf(const CEntity& entity, int side) const
{
    const auto sent = m_handedOver.constFind(entity.entry[side].get());
    if (sent == m_handedOver.cend() || !*sent)
        return nullptr;
    const std::unique_ptr<CvData> kept = copyInCodePage(**sent);
    return kept ? summaryOf(*kept, entity.type) : nullptr;
}

bool CShadow::markChangesSinceSent(CEntry& entry) const
{
    const auto sent = m_handedOver.constFind(&entry);
    if (sent == m_handedOver.cend() || !*sent)
        return false;
    CvData& data = *entry.GetData();
    bool any = false;
    for (int index = 0; index < data.GetCount(); ++index) {
        CvProperty& property = *data.GetAt(index);
        const bool differs = !holdsLine(**sent, property);
        property.SetNumber(differs ? 1 : 0);
        any = any || differs;
    }
    return any;
}

/// A run cut short after a store took its insertion, and before the run kept the store's
/// answer, leaves the store's copy to be reported as new, in the store's own form of it: of a
/// pair of which only one entry is such an insertion, the other is its copy.
int CShadow::soleHandedOverSide(const CEntry& mine, const CEntry& theirs) const
{
    const bool mineHandedOver = m_handedOver.contains(&mine);
    if (mineHandedOver == m_handedOver.contains(&theirs))
        return -1;
    return mineHandedOver ? 0 : 1;
}

/// The other side's item holds what a run handed over as an insertion and never learnt the
/// outcome of: it is the copy that its side made, unchanged. What the insertion's side changed
/// since it was sent goes across as an amendment, and the copy's side gives nothing back.
void CShadow::settleCopyOfSent(CEntity& entity, int sender, ISynchProgress* progress)
{
    CEntry& inserted = *entity.entry[sender];
    inserted.SetAction(markChangesSinceSent(inserted) ? kAmd : kSrc);
    CEntry& copy = *entity.entry[1 - sender];
    copy.SetAction(kSrc);
    markAllUnchanged(copy);
    for (int side = 0; side < 2; ++side)
        settleSide(entity, side, progress);
}

void CShadow::logKeptDifferent(const CEntity& entity, ISynchProgress* progress,
                               const std::array<const CvData*, 2>* lastRun) const
{
    if (!progress)
        return;
    const int type = entity.type;
    std::array<CEntry, 2> bySide{CEntry(kAmd, entity.entry[0]->GetData()->GetType()),
                                 CEntry(kAmd, entity.entry[1]->GetData()->GetType())};
    const std::unique_ptr<CvData> differing = differencesOf(entity, bySide, lastRun);
    if (differing->GetCount() == 0)
        return;
    const QString text = FormatText(string(kStringKeptDifferent),
                                    {describe(*entity.entry[0], type, 0), namesOf(*differing),
                                     GetSideAppName(0, type, m_setup, nullptr, nullptr),
                                     GetSideAppName(1, type, m_setup, nullptr, nullptr)});
    try {
        progress->LogEx(kLogWrnUpd, 0, type, 0, string(kStringChangedOnBothSides), text,
                        vObjectText(bySide[0]) + vObjectText(bySide[1]));
    } catch (const std::exception&) {
    }
}

/// In a slow run both sides report every entry whole, and a pair that neither side is to change
/// may still hold an item differently, as when a phone's own change met its record in another
/// form: the run names it. A field that one side holds and the other side held neither at the
/// last run nor now is none that the other keeps, such as the zone lines and the status that a
/// PC's calendar gives its entries and a phone does not hold.
void CShadow::nameKeptDifferentInSlowRun(const CEntity& entity, ISynchProgress* progress) const
{
    if (!isSlow(entity.type) || !entity.hasBothEntries())
        return;
    std::array<const CvData*, 2> lastRun{};
    for (int side = 0; side < 2; ++side) {
        const CEntry& entry = *entity.entry[side];
        if (entry.GetAction() != kSrc || uidOf(entry).isEmpty())
            return;
        const auto before = m_beforeReport.constFind(&entry);
        lastRun[side] = before != m_beforeReport.cend() ? before->get() : entry.GetData();
    }
    // A pair that both sides report as they held it at the last run holds nothing new: where the
    // two differ, each holds the item in its own form, as a store that keeps a to-do's day holds
    // a phone's to-do due at a time of that day, and that run settled it.
    if (holdsTheSameLines(*entity.entry[0]->GetData(), *lastRun[0])
        && holdsTheSameLines(*entity.entry[1]->GetData(), *lastRun[1]))
        return;
    logKeptDifferent(entity, progress, &lastRun);
}

QString CShadow::string(int id) const
{
    return m_strings ? m_strings->string(std::uint32_t(id)).value_or(QString()) : QString();
}

void CShadow::sortIntoLists(CEntity& entity)
{
    const CEntry& zero = *entity.entry[0];
    const CEntry& one = *entity.entry[1];
    const int type = entity.type;
    if (zero.GetAction() == kIns && one.GetAction() == kSrc && uidOf(one).isEmpty()) {
        m_lists[0][type].push_back(&entity);
        return;
    }
    // An insertion whose outcome side 0 never gave is one still, though its entry there holds the
    // name that it was sent under: side 0's copy may come back under an id of its own.
    if (one.GetAction() == kIns && zero.GetAction() == kSrc) {
        m_lists[1][type].push_back(&entity);
        return;
    }
    for (int side = 0; side < 2; ++side) {
        if (entity.entry[side]->GetAction() == kDel
            && !hasBit(m_setup->GetIgnoreFlags(side, kIgnoreDeletes), type)) {
            if (type < kDataTypes)
                ++deleteByType[side][type];
            ++deleteTotal[side];
            ++deleteCount;
            return;
        }
    }
}

void CShadow::settleSide(CEntity& entity, int side, ISynchProgress* progress)
{
    CEntry& entry = *entity.entry[side];
    const int type = entity.type;
    auto clearHold = [&] {
        if (entry.GetHoldMark() != kNoHold) {
            entry.SetHoldMark(kNoHold);
            m_dirty = true;
        }
    };
    switch (entry.GetAction()) {
    case kIns:
        break;
    case kAmd:
        if (hasBit(m_setup->GetIgnoreFlags(side, kIgnoreAmends), type)) {
            entry.SetAction(kSrc);
            markAllUnchanged(entry);
        } else if (CheckContactName(type, entry, side) < 0) {
            if (entry.GetHoldMark() == kNoHold)
                entry.SetHoldMark(kNameRefused);
            logRefusedContact(entry, side, kStringRefusedAmendment, progress);
        } else {
            if (entry.GetFilterWord() != kFilterExactlyThree)
                ++changeCount;
            clearHold();
        }
        break;
    case kDel:
        if (hasBit(m_setup->GetIgnoreFlags(side, kIgnoreDeletes), type)) {
            if (entry.GetHoldMark() != kDeletionIgnored) {
                entry.SetHoldMark(kDeletionIgnored);
                m_dirty = true;
            }
            break;
        }
        if (!outsideWindow(entry)) {
            ++changeCount;
        } else {
            if (type < kDataTypes)
                --deleteByType[side][type];
            --deleteTotal[side];
            --deleteCount;
        }
        clearHold();
        break;
    case kSrc:
    case kDtd:
        clearHold();
        break;
    default:
        ++changeCount;
        clearHold();
        break;
    }
}

QString CShadow::GetSideAppName(int side, int type, const CSynchSetup* settings,
                                ISynchProgress3* progress, platform::IAutomation* dispatch) const
{
    QString name;
    if (side == 0 && dispatch)
        name = dispatchedAppName(*dispatch);
    if (name.isEmpty() && progress)
        name = progress->GetFriendlyName(std::int16_t(side), std::int16_t(type));
    if (name.isEmpty() && settings)
        name = GetEngineDisplayName(settings->GetApplicationKey(side, type), side, settings,
                                    m_environment, m_strings);
    return name;
}

void CShadow::logRefusedContact(const CEntry& entry, int side, int stringId,
                                ISynchProgress* progress)
{
    if (!progress || !m_strings)
        return;
    const int other = 1 - side;
    const QString name = GetSideAppName(other, syncmodel::kContacts, m_setup, nullptr, nullptr);
    const QString message =
        m_strings->string(std::uint32_t(stringId)).value_or(QString()).replace(u"%s"_qs, name);
    progress->LogEx(kLogWrnUpd, 0, syncmodel::kContacts, 0, message, vObjectText(entry),
                    m_strings->string(kStringRefusedContact).value_or(QString()));
}

std::int32_t CShadow::CheckContactName(int type, const CEntry& entry, int side) const
{
    if (type != syncmodel::kContacts)
        return 0;
    const CvData* data = entry.GetData();
    const int flags = m_setup->GetRunFlags(side);
    for (int index = 0; data && index < data->GetCount(); ++index) {
        const CvProperty& property = *data->GetAt(index);
        int kind = 0;
        if (property.GetName() == u"N")
            kind = kDisplayName;
        else if (property.GetName() == u"ORG")
            kind = kDisplayOrganisation;
        else
            continue;
        const CvCompoundValue components(CvCompoundValue::kMaxComponents,
                                         m_setup->GetTrueCompositeFields() != 0,
                                         &property.GetValue());
        QString text;
        ComposeDisplayText(components, text, kind, flags);
        if (!text.trimmed().isEmpty())
            return 0;
    }
    return kFailure;
}

void CShadow::PairInsertions(ISynchProgress* progress)
{
    forgetChildrenByParent();
    for (int type = 0; type < kTypeSlots; ++type) {
        pairType(type, progress);
        if (type == syncmodel::kEmail) {
            pairMailOnItsWayOut(type, progress);
            pairMailOfOneMinute(type, progress);
        }
        if (type == syncmodel::kToDos)
            pairTodoOfNoDueDate(type, progress);
        if (type == syncmodel::kBookmarks)
            pairBookmarkOfNumberedName(type, progress);
        settleInsertions(type, progress);
    }
    m_handedOver.clear();
}

/// Each insertion of side 0 is compared only with those of side 1 that share a key with it.
void CShadow::pairType(int type, ISynchProgress* progress)
{
    std::vector<CEntity*>& mine = m_lists[0][type];
    std::vector<CEntity*>& theirs = m_lists[1][type];
    if (mine.empty() || theirs.empty())
        return;
    // An insertion handed over by a run that ended before it learnt the outcome, and changed on
    // its side since, is known on the other side as it was sent; one that the other side keeps in
    // the system's code page, with the letters that it lacks as "?".
    std::vector<std::unique_ptr<CvSummary>> theirsSent;
    std::vector<std::unique_ptr<CvSummary>> theirsInCodePage;
    QMultiHash<QString, std::size_t> index;
    for (std::size_t at = 0; at < theirs.size(); ++at) {
        theirsSent.push_back(sentSummaryOf(*theirs[at], 1));
        theirsInCodePage.push_back(sentInCodePageSummaryOf(*theirs[at], 1));
        for (const CvSummary* summary :
             {theirs[at]->summary.get(), theirsSent[at].get(), theirsInCodePage[at].get()}) {
            for (const QString& key : summary ? pairingKeys(*summary) : QStringList())
                index.insert(key, at);
        }
    }
    // A run that pairs afresh changes neither of a pair and names what they hold otherwise.
    const bool pairsUnknown = hasBit(m_pairsUnknown, type);
    const int passes = type == syncmodel::kContacts ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool finalPass = pass == passes - 1;
        const auto pairs = [&](const CvSummary* mineNow, const CvSummary* theirsNow) {
            if (!mineNow || !theirsNow)
                return false;
            const int compared = mineNow->Compare(*theirsNow);
            return compared == CvSummary::kSame || (compared == CvSummary::kPartial && finalPass);
        };
        // A "?" may stand for any letter that the code page lacks: a copy in the code page is
        // one only where all that tells the item agrees, a contact's number too.
        const auto pairsInCodePage = [](const CvSummary* inCodePage, const CvSummary* other) {
            return inCodePage && other && inCodePage->Compare(*other) == CvSummary::kSame;
        };
        for (CEntity*& a : mine) {
            if (!a || outsideWindow(*a->entry[0]))
                continue;
            const std::unique_ptr<CvSummary> sent = sentSummaryOf(*a, 0);
            const std::unique_ptr<CvSummary> inCodePage = sentInCodePageSummaryOf(*a, 0);
            std::set<std::size_t> candidates;
            for (const CvSummary* summary : {a->summary.get(), sent.get(), inCodePage.get()}) {
                for (const QString& key : summary ? pairingKeys(*summary) : QStringList()) {
                    for (auto it = index.constFind(key); it != index.cend() && it.key() == key;
                         ++it)
                        candidates.insert(it.value());
                }
            }
            for (std::size_t at : candidates) {
                CEntity*& b = theirs[at];
                if (!b || outsideWindow(*b->entry[1]))
                    continue;
                int sender = -1;
                bool paired = true;
                if (pairs(sent.get(), b->summary.get())
                    || pairsInCodePage(inCodePage.get(), b->summary.get()))
                    sender = 0;
                else if (pairs(a->summary.get(), theirsSent[at].get())
                         || pairsInCodePage(theirsInCodePage[at].get(), a->summary.get()))
                    sender = 1;
                else if (pairs(a->summary.get(), b->summary.get()))
                    sender = pairsUnknown ? -1 : soleHandedOverSide(*a->entry[0], *b->entry[1]);
                else
                    paired = false;
                if (paired) {
                    pairEntities(a, b, type, progress, sender);
                    break;
                }
            }
        }
    }
}

void CShadow::pairEntities(CEntity*& a, CEntity*& b, int type, ISynchProgress* progress, int sender)
{
    if (progress) {
        try {
            progress->LogEx(kLogMat, type, 0, 0, describe(*a->entry[0], type, 0),
                            vObjectText(*a->entry[0]), vObjectText(*b->entry[1]));
        } catch (const std::exception&) {
        }
    }
    m_dirty = true;
    m_entityOf.remove(a->entry[1].get());
    m_handedOver.remove(a->entry[1].get());
    a->entry[1] = std::move(b->entry[1]);
    m_entityOf.insert(a->entry[1].get(), a);
    m_entityOf.remove(b->entry[0].get());
    m_handedOver.remove(b->entry[0].get());
    m_givenTheirIds.remove(b->entry[0].get());
    unmap(0, type, *b->entry[0]);
    b->entry[0].reset();
    b = nullptr;
    if (sender >= 0)
        settleCopyOfSent(*a, sender, progress);
    else
        settlePairedContents(*a, progress);
    a = nullptr;
}

/// Each mail of side 0 that stands on its way out is compared only with those of side 1 of the
/// same content, and pairs with the first of them that stands in another folder of the way: one
/// mail in two folders of one side is two mails, and each mail pairs once.
void CShadow::pairMailOnItsWayOut(int type, ISynchProgress* progress)
{
    std::vector<CEntity*>& theirs = m_lists[1][type];
    QHash<QString, std::vector<std::size_t>> byContent;
    for (std::size_t at = 0; at < theirs.size(); ++at) {
        const CEntity* b = theirs[at];
        if (b && !outsideWindow(*b->entry[1]) && placeOnTheWayOut(*b->entry[1]) >= 0)
            byContent[mailContentKey(*b->entry[1])].push_back(at);
    }
    if (byContent.isEmpty())
        return;
    for (CEntity*& a : m_lists[0][type]) {
        if (!a || outsideWindow(*a->entry[0]))
            continue;
        const int place = placeOnTheWayOut(*a->entry[0]);
        const auto candidates = byContent.constFind(mailContentKey(*a->entry[0]));
        if (place < 0 || candidates == byContent.cend())
            continue;
        for (const std::size_t at : *candidates) {
            CEntity*& b = theirs[at];
            if (b && placeOnTheWayOut(*b->entry[1]) != place) {
                pairEntities(a, b, type, progress);
                break;
            }
        }
    }
}

/// Each mail of side 0 is compared only with those of side 1 of the same content in the same
/// folder, and pairs with the first of them whose date is the same moment as the two stores
/// keep it: the copy that a store which keeps only minutes made of a message.
void CShadow::pairMailOfOneMinute(int type, ISynchProgress* progress)
{
    const auto keyOf = [](const CEntry& entry) {
        return mailContentKey(entry) + QChar(0x1F) + valueNamed(entry, u"FOLDER"_qs);
    };
    std::vector<CEntity*>& theirs = m_lists[1][type];
    QHash<QString, std::vector<std::size_t>> byContent;
    for (std::size_t at = 0; at < theirs.size(); ++at) {
        const CEntity* b = theirs[at];
        if (b && !outsideWindow(*b->entry[1]))
            byContent[keyOf(*b->entry[1])].push_back(at);
    }
    if (byContent.isEmpty())
        return;
    for (CEntity*& a : m_lists[0][type]) {
        if (!a || outsideWindow(*a->entry[0]))
            continue;
        const auto candidates = byContent.constFind(keyOf(*a->entry[0]));
        if (candidates == byContent.cend())
            continue;
        const QString date = valueNamed(*a->entry[0], u"DATE"_qs);
        for (const std::size_t at : *candidates) {
            CEntity*& b = theirs[at];
            if (b && IsSameMailDate(date, valueNamed(*b->entry[1], u"DATE"_qs))) {
                pairEntities(a, b, type, progress);
                break;
            }
        }
    }
}

/// Each to-do of side 0 left unpaired is compared with those of side 1 left unpaired, and pairs
/// with the first of them whose text and categories agree where one of the two has a due date
/// and the other none: a store that keeps no due dates holds the other's to-do without it.
void CShadow::pairTodoOfNoDueDate(int type, ISynchProgress* progress)
{
    std::vector<CEntity*>& theirs = m_lists[1][type];
    for (CEntity*& a : m_lists[0][type]) {
        if (!a || outsideWindow(*a->entry[0]))
            continue;
        for (CEntity*& b : theirs) {
            if (b && !outsideWindow(*b->entry[1])
                && a->summary->agreesButForOneSidesKey(*b->summary, u"DUE"_qs)) {
                pairEntities(a, b, type, progress);
                break;
            }
        }
    }
}

namespace {

/// A name without the number that a store gave it beside another of that name: "Travel(1)" is
/// "Travel"; "(1)" alone is a name of its own.
QString withoutNameNumber(const QString& name)
{
    static const QRegularExpression numbered(u"^(.+)\\(\\d+\\)$"_qs);
    const QRegularExpressionMatch match = numbered.match(name);
    return match.hasMatch() ? match.captured(1) : name;
}

QString pathWithoutNameNumbers(const QString& path)
{
    QStringList folders = path.split(u'\\');
    for (QString& folder : folders)
        folder = withoutNameNumber(folder);
    return folders.join(u'\\');
}

} // namespace

std::unique_ptr<CvSummary> CShadow::unnumberedSummaryOf(const CEntry& entry, int type) const
{
    const CvData& data = *entry.GetData();
    CvData unnumbered(data.GetType());
    for (int index = 0; index < data.GetCount(); ++index) {
        std::unique_ptr<CvProperty> property = data.GetAt(index)->Clone();
        const QString& name = property->GetName();
        if (name == u"TITLE")
            property->SetValue(withoutNameNumber(property->GetValue()));
        else if (name == u"X-VOSSA-PARENTPATH")
            property->SetValue(pathWithoutNameNumbers(property->GetValue()));
        property->UpdateHash();
        unnumbered.AddProperty(std::move(property));
    }
    unnumbered.UpdateHash();
    return summaryOf(unnumbered, type);
}

void CShadow::pairBookmarkOfNumberedName(int type, ISynchProgress* progress)
{
    std::vector<CEntity*>& theirs = m_lists[1][type];
    QMultiHash<std::uint32_t, std::size_t> byUnnumbered;
    std::vector<std::unique_ptr<CvSummary>> theirsUnnumbered(theirs.size());
    for (std::size_t at = 0; at < theirs.size(); ++at) {
        const CEntity* b = theirs[at];
        if (!b || outsideWindow(*b->entry[1]))
            continue;
        theirsUnnumbered[at] = unnumberedSummaryOf(*b->entry[1], type);
        byUnnumbered.insert(theirsUnnumbered[at]->GetHash(), at);
    }
    if (byUnnumbered.isEmpty())
        return;
    const bool pairsUnknown = hasBit(m_pairsUnknown, type);
    for (CEntity*& a : m_lists[0][type]) {
        if (!a || outsideWindow(*a->entry[0]))
            continue;
        const std::unique_ptr<CvSummary> mine = unnumberedSummaryOf(*a->entry[0], type);
        std::set<std::size_t> candidates;
        for (auto it = byUnnumbered.constFind(mine->GetHash());
             it != byUnnumbered.cend() && it.key() == mine->GetHash(); ++it)
            candidates.insert(it.value());
        for (const std::size_t at : candidates) {
            CEntity*& b = theirs[at];
            if (!b || mine->Compare(*theirsUnnumbered[at]) != CvSummary::kSame)
                continue;
            // Only the copy of an insertion that a run handed over to that side is taken for it.
            const int sender = soleHandedOverSide(*a->entry[0], *b->entry[1]);
            if (sender < 0)
                continue;
            pairEntities(a, b, type, progress, pairsUnknown ? -1 : sender);
            break;
        }
    }
}

void CShadow::settleInsertions(int type, ISynchProgress* progress)
{
    for (int side = 0; side < 2; ++side) {
        for (CEntity* entity : m_lists[side][type]) {
            if (!entity)
                continue;
            CEntry& entry = *entity->entry[side];
            if (hasBit(m_setup->GetIgnoreFlags(side, kIgnoreInserts), type)) {
                if (entry.GetHoldMark() != kDeletionIgnored) {
                    entry.SetHoldMark(kDeletionIgnored);
                    m_dirty = true;
                }
            } else if (CheckContactName(type, entry, side) < 0) {
                if (entry.GetHoldMark() == kNoHold)
                    entry.SetHoldMark(kNameRefused);
                logRefusedContact(entry, side, kStringRefusedInsertion, progress);
            } else {
                if (!outsideWindow(entry))
                    ++changeCount;
                if (entry.GetHoldMark() != kNoHold) {
                    entry.SetHoldMark(kNoHold);
                    m_dirty = true;
                }
            }
        }
        m_lists[side][type].clear();
    }
}

int CShadow::RetireCompletedTodos(ISynchProgress*)
{
    for (const auto& entity : m_entities) {
        if (entity->type != syncmodel::kToDos || !entity->hasBothEntries())
            continue;
        CEntry& zero = *entity->entry[0];
        CEntry& one = *entity->entry[1];
        if (zero.GetAction() != kSrc || one.GetAction() != kSrc || !outsideWindow(zero)
            || !outsideWindow(one))
            continue;
        const CvProperty* first = zero.GetData()->Find(u"COMPLETED"_qs);
        const CvProperty* second = one.GetData()->Find(u"COMPLETED"_qs);
        if (!first || !second || first->GetValue().isEmpty() || second->GetValue().isEmpty())
            continue;
        m_dirty = true;
        one.SetAction(kDel);
        one.SetFilterWord(std::int16_t(one.GetFilterWord() & ~kOutsideWindow));
    }
    return 0;
}

} // namespace synch
