// Reading a calendar whose one event holds an attachment of 1 to 8 MB, folded in lines of 75
// bytes: the time should grow with the bytes, not with the square of the folds.

#include "syncmodel/icalendar/icalhelper.h"

#include <benchmark/benchmark.h>

using namespace syncmodel;

namespace {

QByteArray calendarWithAttachment(qsizetype bytes)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\n"
                      "DTSTART:20300115T090000Z\r\nSUMMARY:A\r\n"
                      "ATTACH;ENCODING=BASE64;VALUE=BINARY:QUJD";
    const QByteArray fold = "\r\n " + QByteArray(75, 'Q');
    for (qsizetype written = 0; written < bytes; written += fold.size())
        text += fold;
    return text + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

void readAttachment(benchmark::State& state)
{
    const QByteArray text = calendarWithAttachment(state.range() * 1024 * 1024);
    for (auto _ : state) {
        CICalHelper calendar;
        benchmark::DoNotOptimize(calendar.ReadCalendarText(text));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

} // namespace

BENCHMARK(readAttachment)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
