// What the engine tells the user and writes to the log.

#include "sync/engines/phone/engine/synchapp.h"

#include "engineshell/entrynames.h"

#include "syncapi/logtypes.h"
#include "syncapi/synchappu.h"

#include <QStringList>

#include <span>

namespace phoneengine {

using namespace syncmodel;

namespace {

constexpr int kPhoneString = 12002;
constexpr int kOccurrenceKeptTitle = 12033;
constexpr int kOccurrenceKeptDetail = 12034;
constexpr std::int16_t kExclamationStyle = 0x30;
// Goes with messages about no single data type; ListState::firstType starts at the same 8 for none
// yet.
constexpr std::int16_t kNoType = 8;

/// The texts for the statuses of the calendar and contact servers.
constexpr std::pair<std::int32_t, int> kPhoneStatusTexts[] = {
    {phone::kDirectAddFailed, 12020},
    {phone::kDirectLocationEmpty, 12021},
    {phone::kDirectMemoryFull, 20019},
    {phone::kDirectFailed, 12021},
};

/// The texts for the errors of the to-do and note servers.
constexpr std::pair<std::int32_t, int> kEngineErrorTexts[] = {
    {kEngineAddFailed, 12020},
    {kEngineCallFailed, 12021},
};

// Searches in table order, so the first match wins. The fallback is a string id too: in
// kEngineErrorTexts, kEngineAddFailed gives 12020, while a code of 0 gives whatever id the caller
// passed.
int textFor(std::span<const std::pair<std::int32_t, int>> table, std::int32_t code, int fallback)
{
    for (const auto& [known, stringId] : table) {
        if (known == code)
            return stringId;
    }
    return fallback;
}

} // namespace

std::int16_t CSynchApp::ShowPhoneMessage(const QString& text)
{
    if (!progress())
        return 0;
    return progress()->Report(text, string(kPhoneString), kExclamationStyle, true);
}

// `stringId` counts only when `text` is empty, and `dataType` and `extra` only when there is a
// record. With neither text nor string, nothing is logged.
void CSynchApp::LogPhoneMessage(int stringId, const QString& text, std::int16_t dataType,
                                const CEntry* record, const QString& extra)
{
    if (!progress())
        return;
    const QString body = text.isEmpty() ? string(stringId) : text;
    if (body.isEmpty())
        return;
    QString title = string(kPhoneString);
    if (record) {
        const QString third =
            extra.isEmpty() ? engineshell::GetEntrySummary(*record, dataType) : extra;
        // One arg call fills all three places in a single pass, so a "%1" inside an entry's
        // summary stays as it is.
        title = u"%1 %2\n%3"_qs.arg(
            title, engineshell::GetEntryTypeName(dataType, library().resources()), third);
    }
    progress()->LogEx(kLogWrn, 0, 0, 0, title, body, QString());
}

void CSynchApp::LogOccurrenceKept(const QString& shown, std::int16_t dataType)
{
    if (progress())
        progress()->LogEx(kLogWrnUpd, 0, dataType, 0, string(kOccurrenceKeptTitle), shown,
                          string(kOccurrenceKeptDetail));
}

void CSynchApp::LogWriteLosses(std::uint16_t losses, std::span<const LossText> texts,
                               std::int16_t dataType, const CEntry& record)
{
    QStringList lines;
    for (const LossText& text : texts) {
        // A loss without a text is skipped, so it leaves no blank line. With losses 0x5 and table
        // flags 1, 2 and 4, the texts of 1 and 4 are joined.
        if ((losses & text.flag) && !string(text.stringId).isEmpty())
            lines << string(text.stringId);
    }
    // String id 0 is never looked up here, because the joined text is not empty.
    if (!lines.isEmpty())
        LogPhoneMessage(0, lines.join(u'\n'), dataType, &record);
}

QString CSynchApp::PhoneStatusText(int stringId) const
{
    // `stringId` is the fallback, used when the last status is not in the table.
    return string(textFor(kPhoneStatusTexts, m_lLastPhoneStatus, stringId));
}

QString CSynchApp::EngineErrorText(int stringId) const
{
    QString text = string(textFor(kEngineErrorTexts, m_lLastEngineError, stringId));
    if (library().environment().GetLoggingLevel() & kLogForwardedFailures) {
        // The unsigned cast keeps a minus sign out of the hex digits. kEngineAddFailed, 61459, is
        // shown as 0xF013; shorter codes are padded to four digits.
        const QString code =
            QString::number(std::uint32_t(m_lLastEngineError), 16).rightJustified(4, u'0');
        text += u"\n(DrumletError = 0x%1)"_qs.arg(code.toUpper());
    }
    if (!m_strErrorDescription.isEmpty())
        text += u'\n' + m_strErrorDescription;
    return text;
}

// The entry comes before the box, which then shows the failure that it names: one warning.
void CSynchApp::ReportReadFailure(const QString& text)
{
    LogPhoneMessage(0, text, kNoType, nullptr);
    ShowPhoneMessage(text);
}

} // namespace phoneengine
