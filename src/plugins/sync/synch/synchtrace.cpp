// The call trace of the sync log: failed engine calls and the streams that cross to the engines.

#include "codes.h"
#include "sync/synch/shadow/names.h"
#include "synch.h"

#include "platform/codepage.h"

namespace synch {

namespace {

constexpr std::uint32_t kTracePiece = 4096;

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
                          std::int32_t code)
{
    if (!(loggingLevel() & kTraceCalls) || !m_pProgress)
        return;
    const int keyType = type > kDataTypes - 1 ? kWholeApplication : type;
    const QString call = u"%1->%2(%3, %4)"_qs.arg(applicationKey(application, keyType), operation,
                                                  DataTypeName(type), EntryStateName(entryState));
    m_pProgress->LogEx(kLogDbg, 0, 0, 0, call, u"Failed with code : 0x"_qs + hexCode(code), {});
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
