#include "engineshell/fieldsnotkept.h"

#include "syncapi/synchappu.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/countednames.h"
#include "syncmodel/vobject/bookkeeping.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/parameters.h"

#include "platform/resources/resourcemodule.h"

#include <QHash>

#include <algorithm>

namespace engineshell {

namespace {

constexpr int kTitleString = 1098;
constexpr int kFieldsString = 1099;
constexpr int kToDoTitleString = 1100;
constexpr int kToDoFieldsString = 1101;

QString textOf(const platform::ResourceModule* strings, int id)
{
    return strings ? strings->string(std::uint32_t(id)).value_or(QString()) : QString();
}

/// The moment of the entry's time `name`; an invalid one where it has none.
syncmodel::CDateTime momentOf(const syncmodel::CEntry& entry, const QString& name)
{
    syncmodel::CDateTime moment;
    if (const syncmodel::CvProperty* time = entry.GetData()->Find(name)) {
        const QString value = time->GetValue();
        if (!value.isEmpty())
            syncmodel::ParseIsoDateTime(&value, moment);
    }
    return moment;
}

/// A card's formatted name, which every store makes again from the name's parts.
const QStringList kMadeAgain = {u"FN"_qs};

/// What a warning calls the value: a number with its kinds, which tell it from the others, but
/// not its place among them.
QString nameOf(const syncmodel::CvProperty& property)
{
    const QString name = property.GetName().toUpper();
    if (name != u"TEL")
        return name;
    QStringList kinds = syncmodel::SplitTypeParameters(syncmodel::GetComparableParameters(property))
                            .toUpper()
                            .split(u';', Qt::SkipEmptyParts);
    kinds.removeIf([](const QString& kind) {
        return std::all_of(kind.begin(), kind.end(), [](QChar c) { return c.isDigit(); });
    });
    kinds.prepend(name);
    return kinds.join(u';');
}

/// The value as two stores that keep it alike give it: a number by its digits alone, any other
/// value without the case of its letters and its spaces.
QString comparable(const syncmodel::CvProperty& property)
{
    QString value = property.GetValue();
    if (property.GetName().compare(u"TEL", Qt::CaseInsensitive) == 0) {
        value.removeIf([](QChar c) { return !c.isDigit() && c != u'+' && c != u'*' && c != u'#'; });
        return value;
    }
    value.removeIf([](QChar c) { return c.isSpace(); });
    return value.toCaseFolded();
}

QString keyOf(const GivenValue& value)
{
    return value.property + u':' + value.value;
}

} // namespace

QList<GivenValue> ValuesGiven(const syncmodel::CEntry& entry)
{
    QList<GivenValue> given;
    for (const auto& property : entry.GetData()->Properties()) {
        const QString& name = property->GetName();
        if (property->GetValue().isEmpty() || kMadeAgain.contains(name.toUpper())
            || syncmodel::IsRecordBookkeeping(name))
            continue;
        given << GivenValue{nameOf(*property), property->GetName().toUpper(),
                            comparable(*property)};
    }
    return given;
}

QStringList ValuesNotKept(const QList<GivenValue>& given, const syncmodel::CEntry& kept)
{
    QStringList held;
    QHash<QString, qsizetype> missing;
    for (const GivenValue& value : ValuesGiven(kept)) {
        held << keyOf(value);
        missing[value.property] -= 1;
    }
    // Only a value that the store holds no equal of can have gone; where more of a property's
    // values differ than went, the store changed some of them, and the last ones went.
    QList<const GivenValue*> unequal;
    for (const GivenValue& value : given) {
        missing[value.property] += 1;
        if (!held.removeOne(keyOf(value)))
            unequal << &value;
    }
    QList<const GivenValue*> gone;
    for (auto value = unequal.crbegin(); value != unequal.crend(); ++value) {
        qsizetype& count = missing[(*value)->property];
        if (count > 0) {
            gone.prepend(*value);
            --count;
        }
    }
    QStringList names;
    for (const GivenValue* value : gone)
        names << value->name;
    return names;
}

QStringList StartTimeNotKept(const syncmodel::CEntry& entry)
{
    const syncmodel::CDateTime start = momentOf(entry, u"DTSTART"_qs);
    if (!start.IsValid() || start == start.GetDate() || start == momentOf(entry, u"DUE"_qs))
        return {};
    return {u"DTSTART"_qs};
}

bool IsStartAtItsDue(const syncmodel::CEntry& entry, const QString& storedDue)
{
    const syncmodel::CvData& data = *entry.GetData();
    if (const syncmodel::CvProperty* rule = data.Find(u"RRULE"_qs);
        rule && !rule->GetValue().isEmpty())
        return false;
    const syncmodel::CDateTime start = momentOf(entry, u"DTSTART"_qs);
    if (!start.IsValid())
        return false;
    syncmodel::CDateTime due = momentOf(entry, u"DUE"_qs);
    if (!data.Find(u"DUE"_qs) && !storedDue.isEmpty())
        syncmodel::ParseIsoDateTime(&storedDue, due);
    return due.IsValid() && start == due;
}

syncmodel::HRESULT LogFieldsNotKept(syncmodel::ISynchProgress* progress, const QStringList& fields,
                                    const syncmodel::CEntry& entry, std::int16_t dataType,
                                    const platform::ResourceModule* strings)
{
    if (!progress)
        return syncmodel::E_INVALIDARG;
    const bool toDo = dataType == syncmodel::kToDos;
    const QString text = textOf(strings, toDo ? kToDoFieldsString : kFieldsString);
    if (fields.isEmpty() || text.isEmpty())
        return syncmodel::S_FALSE;
    QString entryText;
    syncmodel::EntryToText(entryText, &entry, nullptr, false);
    progress->LogEx(kLogWrnUpd, 0, dataType, 0,
                    textOf(strings, toDo ? kToDoTitleString : kTitleString), entryText,
                    QString(text).replace(u"%s"_qs, syncmodel::CountedNames(fields)));
    return syncmodel::S_OK;
}

} // namespace engineshell
