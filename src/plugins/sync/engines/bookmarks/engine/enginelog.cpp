#include "sync/engines/bookmarks/engine/enginelog.h"

#include "sync/engines/bookmarks/engine/enginetexts.h"

#include "engineshell/enginelibrary.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/failuredetail.h"
#include "syncmodel/vobject/entrytext.h"

#include "platform/resources/formatmessage.h"

namespace pindle {

namespace {

constexpr std::int16_t kFailureEntry = 8;
constexpr std::int16_t kRecordEntry = 9;

QString recordText(const syncmodel::CEntry& record)
{
    QString text;
    syncmodel::EntryToText(text, &record, nullptr, false);
    return text;
}

} // namespace

CEngineLog::CEngineLog(syncmodel::ISynchProgress3* progress)
    : m_progress(progress)
{}

QString CEngineLog::Text(int id)
{
    return engineshell::CEngineLibrary::instance().string(id);
}

void CEngineLog::Failure(std::int32_t code, int messageText, const QString& browserName,
                         const QString& advice, const QString& place)
{
    const QString caption = Text(kCaptionText);
    const QString message = Text(messageText);
    if (!m_progress || caption.isEmpty() || message.isEmpty())
        return;
    QString filled =
        browserName.isEmpty() ? message : platform::formatMessage(message, browserName);
    if (!advice.isEmpty())
        filled += u"\n\n"_qs + advice;
    m_progress->LogEx(kFailureEntry, 0, 0, code, caption, filled,
                      syncmodel::failureDetail({}, place));
}

void CEngineLog::FileMissing(const QString& browserName)
{
    QString message = Text(kBrowserFailedText);
    if (message.isEmpty())
        message = Text(kStoreMissingText);
    if (!m_progress || browserName.isEmpty() || message.isEmpty())
        return;
    m_progress->LogEx(kFailureEntry, 0, 0, 0, browserName,
                      platform::formatMessage(message, browserName), QString());
}

void CEngineLog::WriteFailure(bool add, const QString& browserName, const syncmodel::CEntry& record)
{
    const QString message = Text(add ? kAddFailedText : kReplaceFailedText);
    if (!m_progress || message.isEmpty())
        return;
    const QString text = recordText(record);
    if (text.isEmpty())
        return;
    m_progress->LogEx(kRecordEntry, 0, syncmodel::kBookmarks, 0,
                      platform::formatMessage(message, browserName), text, QString());
}

void CEngineLog::MoveFailure(const syncmodel::CEntry& record)
{
    const QString caption = Text(kMoveCaptionText);
    const QString advice = Text(kMoveFailedText);
    if (!m_progress || caption.isEmpty() || advice.isEmpty())
        return;
    m_progress->LogEx(kRecordEntry, 0, syncmodel::kBookmarks, 0, caption, recordText(record),
                      advice);
}

} // namespace pindle
