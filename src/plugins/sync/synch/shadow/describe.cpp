#include "sync/synch/shadow/describe.h"

#include "sync/synch/shadow/summary.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/maps/mapdata.h"
#include "syncmodel/maps/mapentry.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/alarmkind.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/valuetext.h"

#include "platform/resources/resourcemodule.h"

#include <QDate>
#include <QLocale>
#include <QSet>
#include <QTime>

#include <utility>

using namespace syncmodel;

namespace synch {

namespace {

constexpr int kStringNoTitle = 1060;
constexpr int kMailObject = 50;

struct DescribedFields
{
    QString title;
    QString start;
    QString end;
    QString organisation;
    QString number;
};

QString valueOf(const CvData& data, const QString& name)
{
    const CvProperty* property = data.Find(name);
    return property ? property->GetValue() : QString();
}

DescribedFields fieldsOf(const CvData& data, int type)
{
    DescribedFields fields;
    switch (type) {
    case kAppointments:
    case kEvents:
        fields = {valueOf(data, u"SUMMARY"_qs), valueOf(data, u"DTSTART"_qs),
                  valueOf(data, u"DTEND"_qs)};
        break;
    case kAnniversaries:
        fields = {valueOf(data, u"SUMMARY"_qs), valueOf(data, u"DTSTART"_qs)};
        break;
    case kToDos: {
        QString end = valueOf(data, u"DUE"_qs);
        if (end.isEmpty())
            end = valueOf(data, u"DTEND"_qs);
        fields = {valueOf(data, u"SUMMARY"_qs), valueOf(data, u"DTSTART"_qs), end};
        break;
    }
    case kContacts:
        fields.title = valueOf(data, u"N"_qs);
        fields.organisation = valueOf(data, u"ORG"_qs);
        fields.number = valueOf(data, u"TEL"_qs);
        break;
    case kBookmarks:
        fields.title = valueOf(data, u"TITLE"_qs);
        break;
    case kEmail:
    case kNotes:
        fields = {valueOf(data, u"SUBJECT"_qs), valueOf(data, u"DATE"_qs)};
        break;
    case kFiles:
        fields.title = valueOf(data, u"NAME"_qs);
        break;
    default:
        break;
    }
    return fields;
}

CDateTime parsed(const QString& text)
{
    CDateTime date;
    if (!text.isEmpty())
        ParseIsoDateTime(&text, date);
    return date;
}

QString dateText(const CDateTime& date)
{
    return QLocale().toString(QDate(date.GetYear(), date.GetMonth(), date.GetDay()),
                              QLocale::ShortFormat);
}

QString timeText(const CDateTime& date)
{
    return QLocale().toString(QTime(date.GetHour(), date.GetMinute(), date.GetSecond()),
                              QLocale::ShortFormat);
}

bool laterDay(const CDateTime& end, const CDateTime& start)
{
    const auto day = [](const CDateTime& date) {
        return date.GetYear() * 10000 + date.GetMonth() * 100 + date.GetDay();
    };
    return day(end) > day(start);
}

void describeDates(int type, const QString& startValue, const QString& endValue, QString& start,
                   QString& end)
{
    const CDateTime from = parsed(startValue);
    const CDateTime to = parsed(endValue);
    if (from.IsValid()) {
        start = (type == kAppointments || type == kEmail) ? dateText(from) + u' ' + timeText(from)
                                                          : dateText(from);
    }
    if (!to.IsValid())
        return;
    if (type == kAppointments || type == kEmail)
        end = from.IsValid() && !laterDay(to, from) ? timeText(to)
                                                    : dateText(to) + u' ' + timeText(to);
    else if (type == kEvents)
        end = from.IsValid() && laterDay(to, from) ? dateText(to) : QString();
    else if (type == kAnniversaries || type == kToDos)
        end = dateText(to);
}

QString contactTitle(const DescribedFields& fields, int nameFlags)
{
    QString text;
    if (!fields.title.isEmpty()) {
        const CvCompoundValue name(CvCompoundValue::kMaxComponents, true, &fields.title);
        ComposeDisplayText(name, text, kDisplayName, nameFlags);
    }
    if (text.trimmed().isEmpty() && !fields.organisation.isEmpty()) {
        const CvCompoundValue company(2, true, &fields.organisation);
        QString first;
        company.GetComponent(0, first);
        const CvCompoundValue firstOnly(1, true, &first);
        ComposeDisplayText(firstOnly, text, kDisplayOrganisation, nameFlags);
    }
    return text;
}

bool carriesValue(const CvProperty& property)
{
    return property.GetNumber() != 0;
}

const CvProperty* firstEqual(const CvPropertyArray& list, const CvProperty& property,
                             bool valuedOnly)
{
    for (const auto& candidate : list) {
        if ((!valuedOnly || carriesValue(*candidate)) && PropertyEquals(*candidate, property))
            return candidate.get();
    }
    return nullptr;
}

CvProperty* firstEqual(CvPropertyArray& list, const CvProperty& property)
{
    for (const auto& candidate : list) {
        if (PropertyEquals(*candidate, property))
            return candidate.get();
    }
    return nullptr;
}

/// The list's property takes the value and the transfer encoding of `from`.
void takeValue(CvProperty& target, const CvProperty& from, const QString& value)
{
    QString parameters = StripTransferParameters(target);
    CopyEncodingParameters(parameters, from.GetParameters());
    target.SetParameters(parameters);
    target.SetValue(value);
    target.SetNumber(1);
    target.UpdateHash();
}

int writeFieldLevel(CvStream& stream, const MergeRequest& request)
{
    CvData list(request.data->GetType());
    for (int index = 0; index < request.data->GetCount(); ++index) {
        const CvProperty& property = *request.data->GetAt(index);
        auto copy =
            std::make_unique<CvProperty>(property.GetName(), StripTransferParameters(property));
        if (carriesValue(property)) {
            takeValue(*copy, property, property.GetValue());
        }
        list.AddProperty(std::move(copy));
    }
    for (int index = 0; index < request.data->GetCount(); ++index) {
        const CvProperty& key = *request.data->GetAt(index);
        if (!carriesValue(key))
            continue;
        for (const CompanionList& companions : *request.companions) {
            if (companions.key != key.GetName())
                continue;
            for (const QString& name : companions.companions) {
                const CvProperty probe(name);
                if (firstEqual(list.Properties(), probe, true))
                    continue;
                const CvProperty* source =
                    firstEqual(request.targetCopy->Properties(), probe, true);
                if (!source)
                    source = request.data->Find(name);
                if (!source)
                    continue;
                if (CvProperty* present = firstEqual(list.Properties(), probe))
                    takeValue(*present, *source, source->GetValue());
                else {
                    auto added =
                        std::make_unique<CvProperty>(name, StripTransferParameters(*source));
                    takeValue(*added, *source, source->GetValue());
                    list.AddProperty(std::move(added));
                }
            }
        }
    }
    return stream.WriteProperties(list, true, nullptr, false);
}

const CMapData* mapDataOf(const CvProperty& property)
{
    return dynamic_cast<const CMapData*>(property.GetLink());
}

/// `property` under the name and plain parameters of `target`.
std::unique_ptr<CvProperty> renamedAs(const CvProperty& target, const CvProperty& property)
{
    QString parameters = StripTransferParameters(target);
    CopyEncodingParameters(parameters, property.GetParameters());
    auto renamed = std::make_unique<CvProperty>(target.GetName(), parameters, property.GetValue());
    renamed->SetNumber(property.GetNumber());
    renamed->UpdateHash();
    return renamed;
}

/// Whether the list holds a value of that name with the same parameters, transfer tokens aside,
/// where PropertyEquals also takes a "TYPE=" list for its bare tokens. An emptied line is the
/// removal of one that the side no longer holds.
bool holdsInTheSameForm(const CvPropertyArray& list, const CvProperty& property)
{
    const QString parameters = StripTransferParameters(property);
    for (const auto& candidate : list) {
        if (candidate->GetName() == property.GetName() && !candidate->GetValue().isEmpty()
            && StripTransferParameters(*candidate) == parameters)
            return true;
    }
    return false;
}

/// The line of the list that is `property`, in whichever form the list gives it, one that holds a
/// value first: an emptied line is the removal of one that the side no longer holds, and a value
/// given to it would stand beside the line that the side holds now.
const CvProperty* heldLine(const CvPropertyArray& list, const CvProperty& property)
{
    for (const auto& candidate : list) {
        if (!candidate->GetValue().isEmpty() && PropertyEquals(*candidate, property))
            return candidate.get();
    }
    return firstEqual(list, property, false);
}

CvProperty* heldLine(CvPropertyArray& list, const CvProperty& property)
{
    return const_cast<CvProperty*>(heldLine(std::as_const(list), property));
}

/// The request's properties, each that the receiving side holds in another form under the name
/// and parameters that it holds it by: a side that changes or removes a line by its name and
/// parameters finds its "TEL;CELL" for a change given as "TEL;TYPE=CELL".
std::unique_ptr<CvData> inTheReceiversForms(const CvData& data, const CvData& target)
{
    auto named = std::make_unique<CvData>(data.GetType());
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        const CvProperty* held = holdsInTheSameForm(target.Properties(), property)
                                     ? nullptr
                                     : heldLine(target.Properties(), property);
        named->AddProperty(held ? renamedAs(*held, property) : property.Clone());
    }
    named->UpdateHash();
    return named;
}

/// Adds `property` to `list` once under each name in `targets` with its map identifier.
bool addUnderMappedNames(CvData& list, const CvProperty& property, const CvData* targets)
{
    if (!targets)
        return false;
    const std::uint32_t id = mapDataOf(property)->GetMapId();
    bool added = false;
    for (int index = 0; index < targets->GetCount(); ++index) {
        const CvProperty& target = *targets->GetAt(index);
        const CMapData* data = mapDataOf(target);
        if (!data || data->GetMapId() != id)
            continue;
        list.AddProperty(renamedAs(target, property));
        added = true;
    }
    return added;
}

/// The request's properties under the receiving side's names; those it has no name for are
/// left out.
void mapOntoTarget(const MergeRequest& request, CvData& mapped)
{
    for (int index = 0; index < request.data->GetCount(); ++index) {
        const CvProperty& property = *request.data->GetAt(index);
        if (!mapDataOf(property)) {
            mapped.AddProperty(property.Clone());
            continue;
        }
        if (!addUnderMappedNames(mapped, property, request.targetCopy))
            addUnderMappedNames(mapped, property, request.mapTemplates->GetData());
    }
    mapped.UpdateHash();
}

/// Whether a card holds the property once, its parameters saying how its value is written and
/// not which of several it is: a picture's TYPE is its format, which each side may name its own
/// way or not at all.
bool isHeldOnce(const CvProperty& property)
{
    static const QStringList kOnce = {u"PHOTO"_qs, u"LOGO"_qs};
    return kOnce.contains(property.GetName());
}

/// The kind of the line's value in one form, without the number that tells its place among the
/// lines of its kind, which one side's copy holds where the other's has none: the phone's
/// TEL;CELL;2 is the second TEL;CELL of the PC.
QString kindOf(const CvProperty& line)
{
    CvProperty unplaced(line.GetName(), line.GetParameters());
    SetPositionIndex(unplaced, 1);
    return line.GetName() + QChar(0x1F) + KindInOneForm(unplaced);
}

/// Whether the two lines are the same property in the same form, wherever each stands among the
/// lines of its kind.
bool sameForm(const CvProperty& a, const CvProperty& b)
{
    CvProperty first(a.GetName(), a.GetParameters());
    CvProperty second(b.GetName(), b.GetParameters());
    SetPositionIndex(first, 1);
    SetPositionIndex(second, 1);
    return PropertyEquals(first, second) != 0;
}

/// The line of the list that holds the value of `property` under parameters that tell no other
/// kind of value, such as the phone's TEL for the PC's TEL;VOICE of the same number; null for
/// none.
CvProperty* sameValueOfItsKind(CvPropertyArray& list, const CvProperty& property)
{
    const QString kind = kindOf(property);
    const QString value = ValueInSubstance(property);
    for (const auto& candidate : list) {
        if (!candidate->GetValue().isEmpty() && kindOf(*candidate) == kind
            && ValueInSubstance(*candidate) == value)
            return candidate.get();
    }
    return nullptr;
}

/// The values that the sender's lines hold, each of its kind in one form: a line of the receiving
/// side's copy whose value is among them is one that the sender still gives.
class ValuesSent
{
public:
    explicit ValuesSent(const CvData& sent)
    {
        for (const auto& line : sent.Properties()) {
            if (!line->GetValue().isEmpty())
                m_values.insert(keyOf(*line));
        }
    }

    bool holds(const CvProperty& line) const { return m_values.contains(keyOf(line)); }

private:
    static QString keyOf(const CvProperty& line)
    {
        return kindOf(line) + QChar(0x1F) + ValueInSubstance(line);
    }

    QSet<QString> m_values;
};

/// The first line of the list, of the form of `property` or else of its kind, that holds a value
/// that the sender no longer gives: the value that a changed or removed line of the sender held
/// before. Another line of that form holds a value that the sender still gives beside the change,
/// which would be lost under it.
CvProperty* lineNoLongerSent(CvPropertyArray& list, const CvProperty& property,
                             const ValuesSent& sent)
{
    const auto gone = [&](const CvProperty& candidate) {
        return !candidate.GetValue().isEmpty() && !sent.holds(candidate);
    };
    for (const auto& candidate : list) {
        if (gone(*candidate) && sameForm(*candidate, property))
            return candidate.get();
    }
    const QString kind = kindOf(property);
    for (const auto& candidate : list) {
        if (gone(*candidate) && kindOf(*candidate) == kind)
            return candidate.get();
    }
    return nullptr;
}

/// The first emptied line of the list in the form of `property`: the removal of a value that the
/// receiving side held in that form, which a new value can take.
CvProperty* emptiedLineOf(CvPropertyArray& list, const CvProperty& property)
{
    for (const auto& candidate : list) {
        if (candidate->GetValue().isEmpty() && sameForm(*candidate, property))
            return candidate.get();
    }
    return nullptr;
}

/// The line of the receiving side's copy that a changed or removed line of the sender merges
/// into: the one that holds its value in the receiving side's form of its kind, else the one that
/// held its value before, else an emptied line of its form; null for none, where every value of
/// that form is one that the sender still gives.
CvProperty* lineThatTheChangeReplaces(CvPropertyArray& list, const CvProperty& property,
                                      const ValuesSent& sent)
{
    if (CvProperty* held = sameValueOfItsKind(list, property))
        return held;
    if (CvProperty* before = lineNoLongerSent(list, property, sent))
        return before;
    return emptiedLineOf(list, property);
}

/// The line of the receiving side's copy that `property` merges into: the one that it is, the
/// one that holds its value in the receiving side's form of its kind, or for a property that a
/// card holds once, the one of its name in whatever form; null for none. A changed or removed
/// line of a property that a card may hold several times takes the place of the value that the
/// sender no longer gives.
CvProperty* lineToMergeInto(CvPropertyArray& list, const CvProperty& property,
                            const ValuesSent& sent)
{
    if (carriesValue(property) && !isHeldOnce(property))
        return lineThatTheChangeReplaces(list, property, sent);
    if (CvProperty* held = heldLine(list, property))
        return held;
    if (CvProperty* held = sameValueOfItsKind(list, property))
        return held;
    if (!isHeldOnce(property))
        return nullptr;
    for (const auto& candidate : list) {
        if (candidate->GetName() == property.GetName())
            return candidate.get();
    }
    return nullptr;
}

/// Whether `property` is the sender's mark that its alarm shows a text, left as it was with the
/// alarm, where the receiving side's copy holds that alarm as one that sounds. A store that keeps
/// alarms of one kind marks each of its alarms so: the receiving side keeps the kind that it gave
/// the alarm until the sender's user changes the alarm.
bool marksAnAlarmThatSoundsThere(const CvProperty& property, const MergeRequest& request)
{
    if (carriesValue(property) || DisplayTwinOf(*request.data) != &property)
        return false;
    const CvProperty* sound = request.data->Find(u"AALARM"_qs);
    return sound && !carriesValue(*sound) && IsSoundAlarm(*request.targetCopy);
}

int writeUpdate(CvStream& stream, const MergeRequest& request)
{
    const ValuesSent sent(*request.data);
    CvData list(request.data->GetType());
    for (int index = 0; index < request.targetCopy->GetCount(); ++index) {
        const CvProperty& kept = *request.targetCopy->GetAt(index);
        auto copy = kept.Clone();
        list.AddProperty(std::move(copy));
    }
    for (int index = 0; index < request.data->GetCount(); ++index) {
        const CvProperty& property = *request.data->GetAt(index);
        CvProperty* present = lineToMergeInto(list.Properties(), property, sent);
        if (property.GetName() == u"X-VOSSA-PARENT-UID") {
            if (!present)
                list.AddProperty(std::make_unique<CvProperty>(
                    property.GetName(), property.GetParameters(), request.parentUid));
            // The receiving side's id of the folder as it is now stands over its copy's, which
            // may hold the name that the folder had there before that side answered.
            else if (carriesValue(property) || !request.parentUid.isEmpty())
                takeValue(*present, property, request.parentUid);
            continue;
        }
        // A removal of a value that the receiving side does not hold in that form removes
        // nothing there: the values of that form that it holds are the sender's still.
        if (!present && carriesValue(property) && property.GetValue().isEmpty()
            && heldLine(list.Properties(), property))
            continue;
        if (present) {
            const bool emptyAttachment = request.data->GetType() == kMailObject
                                         && request.mailMode != 0 && property.GetName() == u"ATTACH"
                                         && property.GetValue().isEmpty();
            if (carriesValue(property) && !emptyAttachment) {
                // A new picture comes with its own format.
                if (isHeldOnce(property) && !PropertyEquals(*present, property))
                    present->SetParameters(property.GetParameters());
                takeValue(*present, property, property.GetValue());
            }
            continue;
        }
        if (marksAnAlarmThatSoundsThere(property, request))
            continue;
        list.AddProperty(property.Clone());
    }
    return stream.WriteProperties(list, false, nullptr, false);
}

/// Whether the line is the sender's removal of a value, which an entry new to the receiving side
/// has no use for: the receiver never held the value, and could keep the line as an empty field.
/// The suite's own lines, which name an entry's place, stay.
bool isRemovalOfAValue(const CvProperty& property)
{
    return property.GetValue().isEmpty() && !property.GetName().startsWith(u"X-VOSSA-"_qs);
}

/// The entry's lines without the removals of values; null where it holds none.
std::unique_ptr<CvData> withoutRemovals(const CvData& data)
{
    bool any = false;
    for (const auto& property : data.Properties())
        any = any || isRemovalOfAValue(*property);
    if (!any)
        return nullptr;
    auto valued = std::make_unique<CvData>(data.GetType());
    for (const auto& property : data.Properties()) {
        if (!isRemovalOfAValue(*property))
            valued->AddProperty(property->Clone());
    }
    valued->UpdateHash();
    return valued;
}

/// An entry new to the receiving side, in a folder that side knows: written alone, as nothing of
/// a copy that the shadow keeps of that side was ever taken there, with the folder named by the
/// id that the receiving side gave it. Its path may name another folder of the same name.
int writeInsertUnder(CvStream& stream, const MergeRequest& request)
{
    const CvData nothingHeld(request.data->GetType());
    MergeRequest alone = request;
    alone.targetCopy = &nothingHeld;
    return writeUpdate(stream, alone);
}

} // namespace

QString DescribeEntry(const CvData* data, int type, int nameFlags, bool detailed,
                      const platform::ResourceModule* strings)
{
    if (!data)
        return {};
    const DescribedFields fields = fieldsOf(*data, type);
    QString start;
    QString end;
    if (detailed)
        describeDates(type, fields.start, fields.end, start, end);
    QString title = type == kContacts ? contactTitle(fields, nameFlags) : fields.title;
    title = title.trimmed();
    if (title.isEmpty() && strings)
        title = strings->string(kStringNoTitle).value_or(QString());
    if (detailed && type == kContacts && !fields.number.isEmpty())
        title += u' ' + fields.number;
    if (!start.isEmpty() && !end.isEmpty())
        return u"%1 - %2 %3"_qs.arg(start, end, title);
    if (start.isEmpty() && end.isEmpty())
        return title;
    return u"%1%2 %3"_qs.arg(start, end, title);
}

int WriteMerged(CvStream& stream, const MergeRequest& request)
{
    if (request.mapTemplates) {
        CvData mapped(request.data->GetType());
        mapOntoTarget(request, mapped);
        MergeRequest onTarget = request;
        onTarget.data = &mapped;
        onTarget.mapTemplates = nullptr;
        return WriteMerged(stream, onTarget);
    }
    if (request.insert) {
        if (const std::unique_ptr<CvData> valued = withoutRemovals(*request.data)) {
            MergeRequest onlyValued = request;
            onlyValued.data = valued.get();
            return WriteMerged(stream, onlyValued);
        }
    }
    if (request.fieldLevel && request.targetCopy) {
        // A side may find the line to change or remove by its name and parameters alone.
        const std::unique_ptr<CvData> named =
            inTheReceiversForms(*request.data, *request.targetCopy);
        MergeRequest asHeld = request;
        asHeld.data = named.get();
        if (request.companions)
            return writeFieldLevel(stream, asHeld);
        return stream.WriteProperties(*named, true, nullptr, true);
    }
    if (request.insert && !request.parentUid.isEmpty())
        return writeInsertUnder(stream, request);
    if (request.insert || request.fieldLevel || !request.targetCopy
        || (request.targetCopy->GetCount() == 0 && request.parentUid.isEmpty()))
        return stream.WriteProperties(*request.data, request.fieldLevel, nullptr, true);
    return writeUpdate(stream, request);
}

} // namespace synch
