// The recurrence structure's bytes: little-endian, field by field, in the order Outlook keeps
// them.

#include "outlookrepeatwrapper.h"

#include "blobcursor.h"

#include "platform/codepage.h"

namespace outlook {

namespace {

// These four are compared with the low byte of RecurFrequency in SelectedPattern.
constexpr std::uint8_t kDaily = 0x0A;
constexpr std::uint8_t kWeekly = 0x0B;
constexpr std::uint8_t kMonthly = 0x0C;
constexpr std::uint8_t kYearly = 0x0D;
// The mask is 0x0011. An exception with either bit set has the longer form of the extended part,
// one with neither the short form.
constexpr std::uint16_t kWideTextOverrides = Override::Subject | Override::Location;

/// The 32-bit fields of each pattern block after its first three.
int extraFields(PatternKind kind)
{
    // The result sets the block's length: Daily has 3 fields (12 bytes), Weekly 4 (16 bytes),
    // MonthlyByPosition 5 (20 bytes). A wrong count here would shift everything that follows the
    // pattern.
    switch (kind) {
    case PatternKind::Daily:
        return 0;
    case PatternKind::Weekly:
    case PatternKind::MonthlyByDay:
    case PatternKind::YearlyByDay:
        return 1;
    case PatternKind::MonthlyByPosition:
    case PatternKind::YearlyByPosition:
        return 2;
    }
    return 0;
}

bool readPattern(BlobReader& reader, PatternBlock& block, PatternKind kind)
{
    // The order of this table is the order of the bytes and must stay the same as in writePattern.
    // Fields that the kind does not have are left as they were.
    std::uint32_t* fields[] = {&block.FirstDateTime, &block.Period, &block.SlidingFlag,
                               &block.DayMaskOrDay, &block.WeekNumber};
    for (int index = 0; index < 3 + extraFields(kind); ++index) {
        if (!reader.read32(*fields[index]))
            return false;
    }
    return true;
}

void writePattern(BlobWriter& writer, const PatternBlock& block, PatternKind kind)
{
    const std::uint32_t fields[] = {block.FirstDateTime, block.Period, block.SlidingFlag,
                                    block.DayMaskOrDay, block.WeekNumber};
    for (int index = 0; index < 3 + extraFields(kind); ++index)
        writer.write32(fields[index]);
}

bool readNarrowText(BlobReader& reader, QString& text)
{
    // Two lengths precede the text: the first counts a terminator that is not itself stored, the
    // second is the number of bytes that follow. Only the second steers the read.
    std::uint16_t withTerminator = 0;
    std::uint16_t length = 0;
    QByteArray bytes;
    if (!reader.read16(withTerminator) || !reader.read16(length)
        || !reader.readBytes(length, bytes))
        return false;
    text = platform::fromSystemCodePage(bytes);
    return true;
}

void writeNarrowText(BlobWriter& writer, const QString& text)
{
    // Both lengths count code page bytes, not QString units, so the conversion has to come first.
    // Five bytes of text give the words 6 and 5, then the five bytes.
    const QByteArray bytes = platform::toSystemCodePage(text);
    writer.write16(std::uint16_t(bytes.size() + 1));
    writer.write16(std::uint16_t(bytes.size()));
    writer.writeBytes(bytes);
}

bool readWideText(BlobReader& reader, QString& text)
{
    // The count is in 16-bit units, hence twice as many bytes. Unlike the narrow text, there is a
    // single length and no allowance for a terminator.
    std::uint16_t count = 0;
    QByteArray bytes;
    if (!reader.read16(count) || !reader.readBytes(qsizetype(count) * 2, bytes))
        return false;
    text.resize(count);
    // Each unit is put together low byte first: 0x41 0x00 gives 0x0041. The casts to unsigned keep
    // a byte of 0x80 or more from being sign-extended into the other half.
    for (int index = 0; index < count; ++index)
        text[index] = QChar(
            char16_t(std::uint8_t(bytes[2 * index]) | (std::uint8_t(bytes[2 * index + 1]) << 8)));
    return true;
}

void writeWideText(BlobWriter& writer, const QString& text)
{
    writer.write16(std::uint16_t(text.size()));
    for (QChar unit : text)
        writer.write16(unit.unicode());
}

bool readSigned(BlobReader& reader, std::int32_t& value)
{
    // Read as unsigned and then reinterpreted, so 0xFFFFFFFF becomes -1. On failure the caller's
    // value is untouched.
    std::uint32_t number = 0;
    if (!reader.read32(number))
        return false;
    value = std::int32_t(number);
    return true;
}

/// One exception block; false when it runs past the end.
bool readException(BlobReader& reader, CRepeatException& record)
{
    // These 14 bytes are present in every exception; what follows them depends on the flags just
    // read.
    if (!reader.read32(record.StartDateTime) || !reader.read32(record.EndDateTime)
        || !reader.read32(record.OriginalStartDate) || !reader.read16(record.OverrideFlags))
        return false;
    const std::uint16_t flags = record.OverrideFlags;
    if ((flags & Override::Subject) && !readNarrowText(reader, record.Subject))
        return false;
    struct Number
    {
        std::uint16_t flag;
        std::int32_t* value;
    };
    // The optional numbers are in two tables because the location's text lies between them. Flags
    // of 0x0019, for example, give the subject, ReminderSet and then the location. The order must
    // match writeException.
    const Number before[] = {{Override::MeetingType, &record.MeetingType},
                             {Override::ReminderDelta, &record.ReminderDelta},
                             {Override::Reminder, &record.ReminderSet}};
    for (const Number& number : before) {
        if ((flags & number.flag) && !readSigned(reader, *number.value))
            return false;
    }
    if ((flags & Override::Location) && !readNarrowText(reader, record.Location))
        return false;
    const Number after[] = {{Override::BusyStatus, &record.BusyStatus},
                            {Override::Attachment, &record.Attachment},
                            {Override::SubType, &record.SubType},
                            {Override::AppointmentColor, &record.AppointmentColor}};
    for (const Number& number : after) {
        if ((flags & number.flag) && !readSigned(reader, *number.value))
            return false;
    }
    // Derived from the start and not part of the bytes, so writeException has no counterpart for
    // it.
    record.StartInstant = COutlookRepeatWrapper::MinutesToFileTime(record.StartDateTime);
    return true;
}

void writeException(BlobWriter& writer, const CRepeatException& record)
{
    writer.write32(record.StartDateTime);
    writer.write32(record.EndDateTime);
    writer.write32(record.OriginalStartDate);
    writer.write16(record.OverrideFlags);
    // The flags alone decide what is written. A value set in the record without its bit is left
    // out, and a bit without a value set writes the default, which keeps the layout readable by
    // readException.
    const std::uint16_t flags = record.OverrideFlags;
    if (flags & Override::Subject)
        writeNarrowText(writer, record.Subject);
    const std::pair<std::uint16_t, std::int32_t> before[] = {
        {Override::MeetingType, record.MeetingType},
        {Override::ReminderDelta, record.ReminderDelta},
        {Override::Reminder, record.ReminderSet}};
    for (const auto& [flag, value] : before) {
        if (flags & flag)
            writer.write32(std::uint32_t(value));
    }
    if (flags & Override::Location)
        writeNarrowText(writer, record.Location);
    const std::pair<std::uint16_t, std::int32_t> after[] = {
        {Override::BusyStatus, record.BusyStatus},
        {Override::Attachment, record.Attachment},
        {Override::SubType, record.SubType},
        {Override::AppointmentColor, record.AppointmentColor}};
    for (const auto& [flag, value] : after) {
        if (flags & flag)
            writer.write32(std::uint32_t(value));
    }
}

/// The extended part for the records read; false where it ends early.
bool readExtendedPart(BlobReader& reader, CRepeatExceptionPtrArray& records,
                      std::uint32_t writerVersion2)
{
    // The extended part has no count of its own: its entries match the exceptions by position, so
    // records must hold them in the order in which they were read.
    for (int index = 0; index < records.GetSize(); ++index) {
        CRepeatException& record = *records.GetAt(index);
        // The pair is there only from this writer version on. Testing for it at the wrong version
        // would put every later entry 8 bytes out.
        if (writerVersion2 >= kCarriedPairVersion2
            && !(reader.read32(record.CarriedFirst) && reader.read32(record.CarriedSecond)))
            return false;
        // Without a subject or location override the entry has just one more 32-bit word, and no
        // dates or texts.
        if (!(record.OverrideFlags & kWideTextOverrides)) {
            if (!reader.skip(4))
                return false;
            continue;
        }
        // Skips two 32-bit words and then the three dates, which readException has already taken
        // from the main part.
        if (!reader.skip(8 + 12))
            return false;
        // Data that ends exactly before a text is accepted and leaves that text empty; data that
        // ends inside one is a failure.
        if ((record.OverrideFlags & Override::Subject) && !reader.atEnd()
            && !readWideText(reader, record.WideCharSubject))
            return false;
        if ((record.OverrideFlags & Override::Location) && !reader.atEnd()
            && !readWideText(reader, record.WideCharLocation))
            return false;
    }
    // The closing 8 bytes are optional, so the result of the skip does not matter.
    if (!reader.atEnd())
        reader.skip(8);
    return true;
}

void writeExtendedPart(BlobWriter& writer, const CRepeatExceptionPtrArray& records,
                       std::uint32_t writerVersion2)
{
    for (int index = 0; index < records.GetSize(); ++index) {
        const CRepeatException& record = *records.GetAt(index);
        if (writerVersion2 >= kCarriedPairVersion2) {
            writer.write32(record.CarriedFirst);
            writer.write32(record.CarriedSecond);
        }
        if (!(record.OverrideFlags & kWideTextOverrides)) {
            writer.write32(0);
            continue;
        }
        // Two zero words and three dates make the 20 bytes that readExtendedPart skips. The dates
        // repeat those of the exception's main block.
        writer.write32(0);
        writer.write32(0);
        writer.write32(record.StartDateTime);
        writer.write32(record.EndDateTime);
        writer.write32(record.OriginalStartDate);
        if (record.OverrideFlags & Override::Subject)
            writeWideText(writer, record.WideCharSubject);
        if (record.OverrideFlags & Override::Location)
            writeWideText(writer, record.WideCharLocation);
    }
    // The two closing words are written once, after the last record, and also when there are no
    // records.
    writer.write32(0);
    writer.write32(0);
}

} // namespace

std::optional<PatternKind> COutlookRepeatWrapper::SelectedPattern() const
{
    // The pattern type and the calendar type are read as one number: a calendar other than
    // the Gregorian default selects nothing.
    const std::uint32_t pattern = std::uint32_t(PatternType) | (std::uint32_t(CalendarType) << 16);
    // Only the low byte counts, so 0x200B is weekly just as 0x000B is. With PatternType 2 and
    // CalendarType 1 the combined number is 0x10002, which matches no case.
    switch (std::uint8_t(RecurFrequency & 0xFF)) {
    case kDaily:
        if (pattern == 0)
            return PatternKind::Daily;
        // A daily frequency can go with a weekly pattern; the block then has the weekly layout
        // with its fourth field, so the kind must follow the pattern and not the frequency.
        if (pattern == 1)
            return PatternKind::Weekly;
        break;
    case kWeekly:
        if (pattern == 1)
            return PatternKind::Weekly;
        break;
    case kMonthly:
        if (pattern == 2)
            return PatternKind::MonthlyByDay;
        if (pattern == 3)
            return PatternKind::MonthlyByPosition;
        break;
    case kYearly:
        if (pattern == 2)
            return PatternKind::YearlyByDay;
        if (pattern == 3)
            return PatternKind::YearlyByPosition;
        break;
    }
    return std::nullopt;
}

// Reads from front to back, since each part's position depends on the lengths before it. Failure
// up to the fixed fields resets the wrapper; from the exceptions on, what could be read is kept
// and the result is S_OK.
HRESULT COutlookRepeatWrapper::ReadBlob(const QByteArray& bytes)
{
    const auto fail = [this] {
        Reset(true);
        return syncmodel::E_FAIL;
    };
    if (bytes.isEmpty())
        return fail();
    Reset(false);
    BlobReader reader(bytes);
    reader.read16(ReaderVersion);
    reader.read16(WriterVersion);
    reader.read16(RecurFrequency);
    reader.read16(PatternType);
    // Checking the last of the five reads is enough: data too short for an earlier 16-bit field is
    // too short for this one too.
    if (!reader.read16(CalendarType) || reader.atEnd() || ReaderVersion != kRecurrenceVersion
        || WriterVersion != kRecurrenceVersion)
        return fail();
    const std::optional<PatternKind> kind = SelectedPattern();
    if (!kind || !readPattern(reader, Pattern(*kind), *kind))
        return fail();

    // The atEnd tests only pass over blocks that are missing altogether. Data that stops here
    // still fails below, because the start and end dates are required.
    if (!reader.atEnd()) {
        if (!reader.read32(EndType) || !reader.read32(OccurrenceCount) || !reader.read32(FirstDOW)
            || !reader.read32(DeletedInstanceCount))
            return fail();
        for (std::uint32_t index = 0; index < DeletedInstanceCount; ++index) {
            std::uint32_t minutes = 0;
            if (!reader.read32(minutes))
                return fail();
            CDateTime date;
            // A zero or unconvertible entry is consumed but not kept, so the list can be shorter
            // than DeletedInstanceCount. WriteBlob therefore counts the list.
            if (minutes && MinutesToDate(minutes, date) == syncmodel::S_OK)
                DeletedInstanceDates.push_back(date);
        }
    }
    if (!reader.atEnd()) {
        if (!reader.read32(ModifiedInstanceCount))
            return fail();
        // The modified dates are passed over because WriteBlob works them out again from the
        // exceptions' starts.
        for (std::uint32_t index = 0; index < ModifiedInstanceCount; ++index) {
            if (!reader.skip(4))
                return fail();
        }
    }
    if (reader.atEnd())
        return fail();
    // Without the appointment form the structure ends with the two dates, and any bytes after them
    // are ignored.
    if (!IsAppointmentForm()) {
        if (!reader.read32(StartDate) || !reader.read32(EndDate))
            return fail();
        m_bValid = true;
        return syncmodel::S_OK;
    }
    if (!reader.read32(StartDate) || !reader.read32(EndDate) || !reader.read32(ReaderVersion2)
        || !reader.read32(WriterVersion2) || !reader.read32(StartTimeOffset)
        || !reader.read32(EndTimeOffset) || !reader.read16(ExceptionCount))
        return fail();
    // The replacement also decides how the extended part is treated below and is what WriteBlob
    // later writes.
    if (WriterVersion2 > kCarriedPairVersion2)
        WriterVersion2 = kAppointmentVersion2;
    m_bValid = true;

    for (std::uint16_t index = 0; index < ExceptionCount && !reader.atEnd(); ++index) {
        auto record = std::make_unique<CRepeatException>();
        // A record cut short is dropped with all after it. ExceptionCount keeps the number from
        // the data, so the size of m_Exceptions is the one to rely on.
        if (!readException(reader, *record))
            break;
        m_Exceptions.Add(std::move(record));
    }
    if (WriterVersion2 >= kExtendedVersion2 && !reader.atEnd())
        readExtendedPart(reader, m_Exceptions, WriterVersion2);
    return syncmodel::S_OK;
}

HRESULT COutlookRepeatWrapper::WriteBlob(QByteArray& bytes) const
{
    // Cleared before the checks, so a caller that gets E_FAIL has an empty array and not old
    // bytes.
    bytes.clear();
    const std::optional<PatternKind> kind = SelectedPattern();
    if (!m_bValid || !kind)
        return syncmodel::E_FAIL;
    BlobWriter writer;
    for (std::uint16_t field :
         {ReaderVersion, WriterVersion, RecurFrequency, PatternType, CalendarType})
        writer.write16(field);
    writePattern(writer, Pattern(*kind), *kind);
    writer.write32(EndType);
    writer.write32(OccurrenceCount);
    writer.write32(FirstDOW);
    // The counts written come from the lists themselves, so they agree with the entries that
    // follow even where the count fields differ.
    writer.write32(std::uint32_t(DeletedInstanceDates.size()));
    for (const CDateTime& date : DeletedInstanceDates) {
        std::uint32_t minutes = 0;
        DateToMinutes(date, minutes);
        writer.write32(minutes);
    }
    writer.write32(std::uint32_t(m_Exceptions.GetSize()));
    for (int index = 0; index < m_Exceptions.GetSize(); ++index) {
        CDateTime start;
        MinutesToDate(m_Exceptions.GetAt(index)->StartDateTime, start);
        std::uint32_t minutes = 0;
        // Only the day of the changed start goes into this list: a start 540 minutes after
        // midnight is written as 540 less. The full start follows in the exception block.
        DateToMinutes(start.IsValid() ? start.GetDate() : start, minutes);
        writer.write32(minutes);
    }
    writer.write32(StartDate);
    writer.write32(EndDate);
    if (IsAppointmentForm()) {
        for (std::uint32_t field : {ReaderVersion2, WriterVersion2, StartTimeOffset, EndTimeOffset})
            writer.write32(field);
        writer.write16(std::uint16_t(m_Exceptions.GetSize()));
        for (int index = 0; index < m_Exceptions.GetSize(); ++index)
            writeException(writer, *m_Exceptions.GetAt(index));
        // Uses the same version test as ReadBlob, so the extended part is written exactly for
        // those versions for which it would be read back.
        if (WriterVersion2 >= kExtendedVersion2)
            writeExtendedPart(writer, m_Exceptions, WriterVersion2);
    }
    bytes = writer.bytes();
    return syncmodel::S_OK;
}

} // namespace outlook
