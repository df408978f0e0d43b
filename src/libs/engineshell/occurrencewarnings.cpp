/*
 * Turns a set of warning bits into one log record about an entry that was stored only in part. A
 * table pairs each bit with the id of its language text, and the one public function walks that
 * table from top to bottom, so the order of its rows is the order of the lines in the record.
 */
#include "engineshell/occurrencewarnings.h"

#include "syncapi/synchappu.h"

#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/entrytext.h"

#include "platform/resources/resourcemodule.h"

#include <QStringList>

namespace engineshell {

namespace {

constexpr int kTitleString = 1073;

struct WarningText
{
    OccurrenceWarning bit;
    int string;
};

constexpr WarningText kWarningTexts[] = {
    {kRuleNotKept, 1074},
    {kAlarmNotSet, 1075},
    {kPriorityNotKept, 1095},
    {kAlarmSoundNotKept, 1096},
};

QString textOf(const platform::ResourceModule* strings, int id)
{
    return strings ? strings->string(std::uint32_t(id)).value_or(QString()) : QString();
}

} // namespace

syncmodel::HRESULT LogOccurrenceWarnings(syncmodel::ISynchProgress* progress, std::uint32_t bits,
                                         const syncmodel::CEntry& entry, std::int16_t dataType,
                                         const platform::ResourceModule* strings)
{
    if (!progress)
        return syncmodel::E_INVALIDARG;
    if (bits == 0)
        return syncmodel::S_FALSE;
    QString entryText;
    syncmodel::EntryToText(entryText, &entry, nullptr, false);
    QStringList warnings;
    // Bits 0x5 pick texts 1074 and 1095, joined by one line break. A bit without a row, or one
    // whose text is missing or empty, adds nothing.
    for (const WarningText& warning : kWarningTexts) {
        const QString text = (bits & warning.bit) ? textOf(strings, warning.string) : QString();
        if (!text.isEmpty())
            warnings << text;
    }
    if (warnings.isEmpty())
        return syncmodel::S_FALSE;
    progress->LogEx(kLogWrnUpd, 0, dataType, 0, textOf(strings, kTitleString), entryText,
                    warnings.join(u'\n'));
    return syncmodel::S_OK;
}

} // namespace engineshell
