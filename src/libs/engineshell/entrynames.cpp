/*
 * Looks up a data type in one table that gives both the language text naming it and the property
 * that sums it up. `GetEntryTypeName` uses the first and `GetEntrySummary` the second, and both
 * return text even when something is absent, so a log title can be built without checks.
 */
#include "engineshell/entrynames.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/valuetext.h"

#include "platform/resources/resourcemodule.h"

namespace engineshell {

namespace {

constexpr std::uint32_t kUnknownTypeString = 1059;
// The N property of a card has five parts: family name, given name, additional names, prefixes and
// suffixes.
constexpr int kNameComponents = 5;

struct EntryKind
{
    std::int16_t dataType;
    std::uint32_t nameString;
    // Null for a type without a summary.
    const char16_t* summaryProperty;
};

constexpr EntryKind kEntryKinds[] = {
    {syncmodel::kAppointments, 1050, u"SUMMARY"},
    {syncmodel::kEvents, 1051, u"SUMMARY"},
    {syncmodel::kAnniversaries, 1052, u"SUMMARY"},
    {syncmodel::kToDos, 1053, u"SUMMARY"},
    {syncmodel::kContacts, 1054, u"N"},
    {syncmodel::kBookmarks, 1063, u"TITLE"},
    {syncmodel::kEmail, 1056, u"SUBJECT"},
    {syncmodel::kNotes, 1057, u"BODY"},
    {syncmodel::kFiles, 1065, nullptr},
};

const EntryKind* findKind(std::int16_t dataType)
{
    for (const EntryKind& kind : kEntryKinds) {
        if (kind.dataType == dataType)
            return &kind;
    }
    return nullptr;
}

// Empty without a language module or when it lacks the text.
QString textOf(const platform::ResourceModule* strings, std::uint32_t id)
{
    return strings ? strings->string(id).value_or(QString()) : QString();
}

// Composes a display name from the structured value, whose raw form has separators between its
// parts.
QString contactName(const QString& value)
{
    const syncmodel::CvCompoundValue name(kNameComponents, false, &value);
    QString text;
    syncmodel::ComposeDisplayText(name, text, syncmodel::kDisplayName, 0);
    return text;
}

} // namespace

QString GetEntryTypeName(std::int16_t dataType, const platform::ResourceModule* strings)
{
    const EntryKind* kind = findKind(dataType);
    const QString name = kind ? textOf(strings, kind->nameString) : QString();
    // The fallback covers both an unlisted type and a listed one whose text is empty; if text 1059
    // is absent too, the result is empty.
    return name.isEmpty() ? textOf(strings, kUnknownTypeString) : name;
}

QString GetEntrySummary(const syncmodel::CEntry& entry, std::int16_t dataType)
{
    const EntryKind* kind = findKind(dataType);
    const syncmodel::CvData* data = entry.GetData();
    if (!kind || !kind->summaryProperty || !data)
        return {};
    const syncmodel::CvProperty* property = data->Find(QString::fromUtf16(kind->summaryProperty));
    if (!property)
        return {};
    const QString& value = property->GetValue();
    // A note of two lines, "Buy milk" and "and eggs", becomes "Buy milk and eggs".
    return (dataType == syncmodel::kContacts ? contactName(value) : value).simplified();
}

} // namespace engineshell
