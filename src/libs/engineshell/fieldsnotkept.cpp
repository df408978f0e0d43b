#include "engineshell/fieldsnotkept.h"

#include "syncapi/synchappu.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/parameters.h"

#include "platform/resources/resourcemodule.h"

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

} // namespace

QStringList NumbersOfKinds(const syncmodel::CEntry& entry, const QStringList& kinds)
{
    QStringList found;
    for (const QString& kind : kinds) {
        for (const auto& property : entry.GetData()->Properties()) {
            const bool ofKind =
                property->GetName() == u"TEL" && !property->GetValue().isEmpty()
                && syncmodel::FindParam(syncmodel::SplitTypeParameters(property->GetParameters()),
                                        kind)
                       >= 0;
            if (ofKind) {
                found << u"TEL;"_qs + kind;
                break;
            }
        }
    }
    return found;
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
                    QString(text).replace(u"%s"_qs, fields.join(u", "_qs)));
    return syncmodel::S_OK;
}

} // namespace engineshell
