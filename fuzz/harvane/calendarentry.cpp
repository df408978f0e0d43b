// A calendar entry as a phone's read fills it: every word, date, field and exception date from the
// input, through the conversion, the day queries of the month around it and the tip's lines.

#include "harvane/calendar/calendarcontainer.h"
#include "harvane/calendar/calendarhandlerthread.h"
#include "harvane/calendar/dayaction.h"
#include "phone/api/calendar.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

/// Takes bytes from the front of the input; zeros once it has run out.
class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {}

    // Copies what is left when fewer bytes remain than the value needs and leaves the rest zero,
    // so callers need no length check. Value must be trivially copyable because it is filled by
    // memcpy.
    template<typename Value>
    Value take()
    {
        Value value{};
        const std::size_t count = std::min(sizeof(Value), m_size - m_used);
        std::memcpy(&value, m_data + m_used, count);
        m_used += count;
        return value;
    }

    /// The rest of the input as the texts of the fields, one for each NUL.
    std::vector<std::u16string> texts(std::size_t count)
    {
        // The result has count entries whatever the input holds; those that the input does not
        // reach stay empty, so the caller can index it by field.
        std::vector<std::u16string> result(count);
        for (std::size_t index = 0; index < count && m_used < m_size; ++index) {
            // A unit needs two bytes, so an odd last byte is left unread.
            while (m_used + 1 < m_size) {
                const auto unit = take<char16_t>();
                if (unit == 0)
                    break;
                result[index].push_back(unit);
            }
        }
        return result;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_used = 0;
};

// Uses seven bytes, two for the year and one for each other part. Nothing is range-checked, so a
// month of 0 or 200 reaches the conversion.
void readDate(Input& input, phone::CA_DATE_RECORD& date)
{
    date.year = input.take<std::uint16_t>();
    date.month = input.take<std::uint8_t>();
    date.day = input.take<std::uint8_t>();
    date.hour = input.take<std::uint8_t>();
    date.minute = input.take<std::uint8_t>();
    date.second = input.take<std::uint8_t>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static because QCoreApplication keeps a reference to argc and uses argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);

    Input input(data, size);
    phone::CA_CALENDAR_ENTRY record;
    record.type = input.take<std::uint8_t>() % 10;
    readDate(input, record.start);
    readDate(input, record.end);
    record.alarmState = input.take<std::uint8_t>();
    readDate(input, record.alarm);
    record.recurrenceWord = input.take<std::uint32_t>();
    readDate(input, record.recurrenceEnd);
    // An odd byte marks the recurrence record as present, an even one gives it size 0. The
    // interval is read either way, so the bytes after it keep their place.
    record.recurrence.size =
        input.take<std::uint8_t>() % 2 == 1 ? sizeof(phone::CA_RECURRENCE_RECORD) : 0;
    record.recurrence.interval = input.take<std::uint16_t>();

    // At most seven exceptions and, below, at most five fields, so the casts to 8-bit counts
    // further down lose nothing.
    std::vector<phone::CA_DATE_RECORD> exceptions(input.take<std::uint8_t>() % 8);
    for (phone::CA_DATE_RECORD& exception : exceptions)
        readDate(input, exception);
    std::vector<phone::CA_FIELD_RECORD> fields(input.take<std::uint8_t>() % 6);
    for (phone::CA_FIELD_RECORD& field : fields) {
        field.category = input.take<std::uint8_t>();
        // Keeps the sub type within 0x300 to 0x305; a byte of 8 gives 0x302.
        field.subType = 0x300 + input.take<std::uint8_t>() % 6;
    }
    // The text fields point into these strings, so they must stay unchanged and alive while record
    // is in use.
    std::vector<std::u16string> texts = input.texts(fields.size());
    for (std::size_t index = 0; index < fields.size(); ++index) {
        // The entry type and the sub type together decide the kind. A number field takes the
        // length of its text, so a text of three units gives 3.
        if (phone::calendarValueKind(record.type, fields[index].subType)
            == phone::ValueKind::Number)
            fields[index].value.number = texts[index].size();
        else
            fields[index].value.text = texts[index].data();
    }
    record.exceptionCount = std::uint8_t(exceptions.size());
    record.exceptions = exceptions.data();
    record.fieldCount = std::uint8_t(fields.size());
    record.fields = fields.data();

    const phone::CA_ITEM_ID id{.temporaryId = 1};
    harvane::QellDayAction* entry = harvane::QellCalendarHandlerThread::convertItem(id, record);
    harvane::QellDayAction::tipText(entry);

    harvane::QellCalendarContainer container;
    // The container gets the raw pointer, so the entry is deleted only after the last day query.
    container.doCalendarQueryResults({entry});
    // An entry without a valid start still gets its queries, from a fixed date. The loop asks for
    // 43 days, here 2026-12-29 to 2027-02-09.
    const QDate start = entry->startDate().isValid() ? entry->startDate() : QDate(2027, 1, 1);
    for (int day = -3; day < 40; ++day) {
        QList<harvane::TipLine> lines;
        container.dayTipLines(start.addDays(day), &lines, QStringLiteral("day"));
    }
    delete entry;
    return 0;
}
