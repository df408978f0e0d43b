#include "almery/model/calendarfiles.h"
#include "phone/apiscope.h"

#include <QBuffer>

#include <cstdlib>

namespace {

QList<CCalendarItem> readWith(QList<CCalendarItem> (*read)(QIODevice&), const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer);
}

} // namespace

/// Reads the bytes as each of the calendar's import files. An entry that a text format keeps has
/// a start, and one that it writes reads back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const phone::ApiScope strings(phone::Api::Common);
    static const phone::ApiScope converter(phone::Api::Versit);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto read : {almery::readCsv, almery::readTxt}) {
        for (const CCalendarItem& entry : readWith(read, bytes)) {
            if (!entry.startDateTime().isValid())
                std::abort();
        }
    }
    const QList<CCalendarItem> events = readWith(almery::readVcs, bytes);
    if (!events.isEmpty() && almery::vCalendarDocument(events).isEmpty())
        std::abort();
    return 0;
}
