/*
 * Turns an application key, or the node and data type that lead to one, into text for the user and
 * the log. The name comes from the first source that has one, and the stage text is built around
 * that name, with the key's own text as the fallback. The settings dump is separate: it picks a
 * record class by key, fills it from the stream and lets it write itself.
 */
#include "applicationkeys.h"

#include "sync/duzezudaruzi/control/transportdriver.h"
#include "sync/duzezudaruzi/module/duzezudaruziapp.h"

#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/commondssetup.h"
#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/notessetup.h"
#include "syncmodel/setup/orgsetup.h"
#include "syncmodel/setup/outlook2setup.h"
#include "syncmodel/setup/pimsetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetuphandler.h"
#include "syncmodel/setup/wadrbsetup.h"
#include "syncmodel/text/formattext.h"

#include <functional>
#include <memory>

namespace duzezudaruzi {
namespace {

constexpr int kStringReadingFrom = 1061;
constexpr int kStringWritingTo = 1062;

using RecordMaker = std::function<std::unique_ptr<syncmodel::CBaseSetup>()>;

template<typename Record>
RecordMaker maker()
{
    return [] { return std::make_unique<Record>(); };
}

// Holds a maker instead of a record, so each lookup gets a fresh, unloaded record that the caller
// owns and settings of one dump cannot leak into the next.
struct KeyRecord
{
    const char16_t* key;
    RecordMaker make;
};

/// The settings record of each key that has one.
const KeyRecord kKeyRecords[] = {
    {u"DRAVEK", maker<syncmodel::CKavrelSetup>()},
    {u"SYNCML", maker<syncmodel::CSyncMLSetupHandler>()},
    {u"NOTES50", maker<syncmodel::CNotesSetup>()},
    {u"ORG50", maker<syncmodel::COrgSetup>()},
    {u"OUTLOOK2", maker<syncmodel::COutlook2Setup>()},
    {u"VISTAPIM", maker<syncmodel::CVistaPIMSetup>()},
    {u"WINDOWS7PIM", maker<syncmodel::CWindows7PIMSetup>()},
    {u"WADRB", maker<syncmodel::CWadrbSetup>()},
    {u"COMMONDS", maker<syncmodel::CCommonDSSetup>()},
};

/// Keys that have no settings at all: their dump stays as it was.
const char16_t* const kKeysWithoutSettings[] = {u"PINDLE", u"OUTLOOKX"};

// The comparison is exact and case-sensitive. Null means that the key has no record, which
// `DumpApplicationSetup` then splits into keys worth a line and keys that are passed over.
std::unique_ptr<syncmodel::CBaseSetup> recordOf(const QString& key)
{
    for (const KeyRecord& record : kKeyRecords) {
        if (key == QString::fromUtf16(record.key))
            return record.make();
    }
    return {};
}

bool hasNoSettings(const QString& key)
{
    for (const char16_t* known : kKeysWithoutSettings) {
        if (key == QString::fromUtf16(known))
            return true;
    }
    return false;
}

} // namespace

QString GetSupportedAppDescription(std::int16_t node, std::int16_t dataType,
                                   const syncmodel::CSynchSetup* settings,
                                   syncmodel::ISynchProgress3* progress,
                                   CSynchTransportDriver* transport)
{
    QString name;
    // The transport stands for the phone, so it is asked about node 0 alone. Each later source is
    // tried just when the name is still empty, and each of the three pointers may be null.
    if (node == 0 && transport)
        name = transport->GetDeviceDisplayName();
    if (name.isEmpty() && progress)
        name = progress->GetFriendlyName(node, dataType);
    if (name.isEmpty() && settings) {
        name = syncmodel::GetEngineDisplayName(settings->GetApplicationKey(node, dataType), node,
                                               settings, &module().environment(),
                                               module().resources());
    }
    return name;
}

QString GetApplicationStageText(std::int16_t node, std::int16_t dataType, bool reading,
                                const syncmodel::CSynchSetup* settings,
                                syncmodel::ISynchProgress3* progress,
                                CSynchTransportDriver* transport)
{
    // Settings are required even when the transport or the sink could give the name, because the
    // fallback below reads the key from them.
    if (!settings)
        return {};
    const QString name = GetSupportedAppDescription(node, dataType, settings, progress, transport);
    if (!name.isEmpty()) {
        return syncmodel::FormatText(
            module().string(reading ? kStringReadingFrom : kStringWritingTo), {name});
    }
    return syncmodel::KnownApplicationStageText(settings->GetApplicationKey(node, dataType),
                                                reading, module().resources());
}

void DumpApplicationSetup(QString& text, platform::IComponent* stream, const QString& key, bool all)
{
    if (!stream)
        return;
    std::unique_ptr<syncmodel::CBaseSetup> record = recordOf(key);
    if (record) {
        record->Load(stream);
        record->Dump(&text, all);
    } else if (!hasNoSettings(key)) {
        // For a key in neither table, such as "ABC", the text becomes "No setup information
        // available for ABC"; for "PINDLE" it is left untouched.
        text = syncmodel::FormatText(u"No setup information available for %s"_qs, {key});
    }
}

} // namespace duzezudaruzi
