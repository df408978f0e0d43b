#include "notes/store/formula.h"
#include "notes/store/itemvalues.h"
#include "notes/store/timedate.h"

#include <QDateTime>

namespace {

/// A document with an item of every type that formulas read.
notesstore::Note sampleNote()
{
    using namespace notesstore;
    const notes::TIMEDATE now = toTimeDate(QDateTime(QDate(2026, 3, 5), QTime(10, 30), Qt::UTC));
    Note note;
    note.id = 0x8F6;
    note.modified = now;
    note.items = {
        {"Form", notes::TYPE_TEXT, 0, "Appointment"},
        {"$CSFlags", notes::TYPE_TEXT_LIST, 0, textListValue({"c", "i"})},
        {"StartDateTime", notes::TYPE_TIME_RANGE, 0, timeListValue({{now, now}, {}})},
        {"DueDateTime", notes::TYPE_TIME, 0, timeValue(now)},
        {"Count", notes::TYPE_NUMBER, 0, numberValue(3)},
    };
    return note;
}

} // namespace

/// Any bytes compiled as a formula; one that compiles is evaluated over a document.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const notesstore::Note note = sampleNote();
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto formula = notesstore::Formula::compile(text);
    if (formula)
        formula->matches(note, QDate(2026, 3, 1));
    return 0;
}
