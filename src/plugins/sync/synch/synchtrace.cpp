// The call trace of the sync log: failed engine calls and the streams that cross to the engines.

#include "codes.h"
#include "failurewords.h"
#include "sync/synch/shadow/names.h"
#include "synch.h"
#include "synchapp.h"

#include "platform/codepage.h"

namespace synch {

namespace {

constexpr std::uint32_t kTracePiece = 4096;
constexpr int kStringEngineFailed = 1035;

/// What the run was doing in an engine call, as the log tells the user.
struct Activity
{
    const char16_t* operation;
    int stringId;
};

constexpr Activity kActivities[] = {
    {u"Open", 1070},        {u"ReadSource", 1071},   {u"ReadSource2", 1071},
    {u"WriteSource", 1072}, {u"WriteSource2", 1072}, {u"UpdateSource2", 1073},
    {u"Close", 1074},
};

/// The answers that are no failure but part of the protocol, and a cancel, which the run tells
/// as such.
bool isFailure(std::int32_t code)
{
    return code < 0 && code != kSlowSynch && code != kRereadSource && code != kLeaveTypeOut
           && code != kCancelled;
}

QString hexCode(std::int32_t code)
{
    return QString::number(std::uint32_t(code), 16).toUpper().rightJustified(8, u'0');
}

QByteArray wholeContent(platform::IStream* stream)
{
    QByteArray content;
    stream->seek(0, platform::SeekOrigin::Start);
    char buffer[kTracePiece];
    std::uint32_t read = 0;
    while (stream->read(buffer, kTracePiece, &read) >= 0 && read > 0)
        content.append(buffer, qsizetype(read));
    stream->seek(0, platform::SeekOrigin::Start);
    return content;
}

} // namespace

void CSynch::TraceFailure(int application, const QString& operation, int type, int entryState,
                          std::int32_t code, const QString& item)
{
    nameFailure(application, operation, type, code, item);
    if (!(loggingLevel() & kTraceCalls) || !m_pProgress)
        return;
    const int keyType = type > kDataTypes - 1 ? kWholeApplication : type;
    const QString call = u"%1->%2(%3, %4)"_qs.arg(applicationKey(application, keyType), operation,
                                                  DataTypeName(type), EntryStateName(entryState));
    m_pProgress->LogEx(kLogDbg, 0, 0, 0, call, u"Failed with code : 0x"_qs + hexCode(code), {});
}

/// The first engine call of a run that failed is named in the log, with the application and
/// what the run was doing, unless the engine warned during the call: an engine need not say so
/// itself. A warning of an earlier call, such as one about an entry, does not tell this failure.
void CSynch::nameFailure(int application, const QString& operation, int type, std::int32_t code,
                         const QString& item)
{
    const bool engineWarned = m_watchedSink->warningCount() > m_warningsBeforeCall;
    if (m_failureNamed || !m_pProgress || !isFailure(code) || engineWarned)
        return;
    m_failureNamed = true;
    CSynchApp& module = CSynchApp::instance();
    QString activity = operation;
    for (const Activity& known : kActivities) {
        if (operation == QString::fromUtf16(known.operation))
            activity = module.string(known.stringId);
    }
    const int nameType = type > kDataTypes - 1 ? kWholeApplication : type;
    const FailureWords words = failureWordsOf(code);
    const QString text =
        FormatText(module.string(kStringEngineFailed),
                   {displayName(application, nameType), activity, module.string(words.happened)});
    // The code goes with the entry, where the log keeps it; the user reads the words. The item
    // of a failed write is named below the title's first line, as an engine names its own.
    QString title = module.string(kStringErrorTitle);
    if (!item.isEmpty())
        title += u'\n' + item;
    m_pProgress->LogEx(kLogWrn, std::int16_t(nameType == kWholeApplication ? 0 : nameType),
                       application, code, title, text, module.string(words.remedy));
}

void CSynch::TraceStream(platform::IStream* stream, int application, const QString& operation,
                         int type, int entryState, const QString& direction)
{
    if (!(loggingLevel() & kTraceCalls) || !m_pProgress || !stream || cancelled())
        return;
    const QString content = platform::fromSystemCodePage(wholeContent(stream));
    if (cancelled() || content.isEmpty())
        return;
    const int keyType = type > kDataTypes - 1 ? kWholeApplication : type;
    const QString call =
        u"%1->%2(%3, %4) [%5]"_qs.arg(applicationKey(application, keyType), operation,
                                      DataTypeName(type), EntryStateName(entryState), direction);
    m_pProgress->LogEx(kLogDbg, 0, 0, 0, call, content, {});
}

} // namespace synch
