/*
 * Turns setup values into the text of a dump. The line formatters build a line in steps: the
 * padded label, the value, any notes in brackets and last the line end, which a caller can
 * suppress. The naming functions return bare text for a caller to use as a value or a note. They
 * work in two ways: an exact match in a table of value and name pairs, or a walk over the set bits
 * of a mask. An empty string from them means nothing to say, and the formatters then leave out the
 * note. Nothing here keeps state, so calls can come in any order.
 */
#include "syncmodel/setup/dumpformat.h"

#include <iterator>
#include <utility>

namespace syncmodel {

namespace {

constexpr int kLabelWidth = 20;

// Pads but never cuts: a label longer than the width stays whole and pushes its colon to the
// right, out of line with the others.
QString labelPart(const QString& label)
{
    return label.leftJustified(kLabelWidth) + u" :"_qs;
}

// Only the digits are put in capitals, so the prefix keeps its small x. The width is a minimum:
// with 4 digits, 0x2A gives "0x002A", while 0x12345 keeps all five digits.
QString hexText(std::uint32_t value, int digits)
{
    return u"0x"_qs + QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

QString finish(QString line, bool noLineEnd)
{
    if (!noLineEnd)
        line += u'\n';
    return line;
}

// An empty note adds neither brackets nor a space, so callers can pass the result of a naming
// function without testing it.
QString withNote(QString line, const QString& note)
{
    if (!note.isEmpty())
        line += u" ("_qs + note + u')';
    return line;
}

// One row of a lookup table. Rows are found by comparing values, not by position, so a table may
// have gaps, such as the jump from 7 to 16 in the data types.
template<typename Value>
struct NamedValue
{
    Value value;
    const char* name;
};

// Returns the first row that matches, so a duplicate value further down would never be reached.
// Value is deduced from both the table and the argument, so a table must be declared with exactly
// the type of the number looked up, or the call does not compile.
template<typename Value, std::size_t count>
QString valueName(const NamedValue<Value> (&table)[count], Value value, const char* fallback)
{
    for (const auto& entry : table) {
        if (entry.value == value)
            return QString::fromLatin1(entry.name);
    }
    return QString::fromLatin1(fallback);
}

// Takes the number of names from the array itself, so adding a name to a table needs no second
// change.
template<std::size_t count>
QString bitNames(std::uint32_t value, const char* const (&names)[count])
{
    return BitNamesText(value, names, int(count), u", "_qs);
}

} // namespace

QString BitNamesText(std::uint32_t value, const char* const* names, int count,
                     const QString& separator)
{
    QString text;
    // Walks all 32 bits and not just the named ones, so that a set bit beyond the table still
    // shows in the dump. The shifted 1 is unsigned because bit 31 is reached too.
    for (int bit = 0; bit < 32; ++bit) {
        if ((value & (1u << bit)) == 0)
            continue;
        if (!text.isEmpty())
            text += separator;
        // The index is checked before the table is read. With the names Blue, Green and Pink, the
        // value 0xD has bits 0, 2 and 3 set and gives "Blue, Pink, Unknown" for a comma separator.
        const char* name = bit < count ? names[bit] : nullptr;
        text += (name && *name) ? QString::fromLatin1(name) : u"Unknown"_qs;
    }
    return text;
}

QString DumpLineHex8(const QString& label, std::uint32_t value, const QString& note, bool noLineEnd)
{
    return finish(withNote(labelPart(label) + u' ' + hexText(value, 8), note), noLineEnd);
}

QString DumpLineHex4(const QString& label, std::uint32_t value, const QString& note, bool noLineEnd)
{
    return finish(withNote(labelPart(label) + u' ' + hexText(value, 4), note), noLineEnd);
}

QString DumpLineLong(const QString& label, std::int32_t value, const QString& note, bool noLineEnd)
{
    return finish(withNote(labelPart(label) + u' ' + QString::number(value), note), noLineEnd);
}

QString DumpLineText(const QString& label, const QString& text, bool noLineEnd)
{
    // An empty text ends the line right after the colon, with no trailing space.
    QString line = labelPart(label);
    if (!text.isEmpty())
        line += u' ' + text;
    return finish(line, noLineEnd);
}

QString DumpLineHex4Notes(const QString& label, std::uint32_t value, const QString& firstNote,
                          const QString& secondNote, bool noLineEnd)
{
    // With one note missing, the other takes the single pair of brackets. With both missing, this
    // first branch passes on an empty note and the line has no brackets.
    if (secondNote.isEmpty())
        return DumpLineHex4(label, value, firstNote, noLineEnd);
    if (firstNote.isEmpty())
        return DumpLineHex4(label, value, secondNote, noLineEnd);
    return finish(
        withNote(withNote(labelPart(label) + u' ' + hexText(value, 4), firstNote), secondNote),
        noLineEnd);
}

QString DumpLineTextNote(const QString& label, const QString& text, const QString& note,
                         bool noLineEnd)
{
    if (note.isEmpty())
        return DumpLineText(label, text, noLineEnd);
    // Without a text, the note moves into the value's place and loses its brackets.
    if (text.isEmpty())
        return DumpLineText(label, note, noLineEnd);
    return finish(withNote(labelPart(label) + u' ' + text, note), noLineEnd);
}

QString DumpLineBytes(const QString& label, const CByteStream& bytes, bool noLineEnd)
{
    return finish(labelPart(label) + u' ' + bytes.GetHexString(), noLineEnd);
}

QString DumpLineDataRequired(std::int32_t flag, int type)
{
    // The key goes into the label, the full name into the note, and the name appears only when the
    // flag is set. Flag 1 with type 4 gives "DataRequired[CON]    : 0x0001 (Contact)"; flag 0
    // gives the same label with 0x0000 and no note. A flag of -1 prints as 0xFFFFFFFF, since the
    // four digits are a minimum.
    return DumpLineHex4(u"DataRequired[%1]"_qs.arg(DataTypeKey(type)), std::uint32_t(flag),
                        flag != 0 ? DataTypeName(type) : QString());
}

QString AutoIntervalUnitText(std::int16_t unit)
{
    static constexpr NamedValue<std::int16_t> kTable[] = {{0, "Minute(s)"}, {1, "Hour(s)"}};
    return valueName(kTable, unit, "Unknown(s)");
}

QString AutoHowText(std::int16_t how)
{
    static constexpr NamedValue<std::int16_t> kTable[] = {
        {0, "None"}, {1, "Every Connect"}, {2, "Every Day"}, {3, "Custom"}};
    return valueName(kTable, how, "Unknown");
}

QString WorkHoursEntriesText(std::int16_t entries)
{
    static constexpr NamedValue<std::int16_t> kTable[] = {
        {0, "All Entries"}, {1, "After Work Private"}, {2, "Only Work"}};
    return valueName(kTable, entries, "Unknown");
}

QString WriteModeText(std::int16_t mode)
{
    static constexpr NamedValue<std::int16_t> kTable[] = {{0, "Sequential"}, {1, "DEL, AMD, INS"}};
    return valueName(kTable, mode, "Unknown");
}

QString ConflictModeText(std::uint16_t mode)
{
    // These are whole values, not bits: 4096 gives "Equal", but 4097 gives "Unknown".
    static constexpr NamedValue<std::uint16_t> kTable[] = {
        {0, "App0 wins"}, {1, "App1 wins"}, {4096, "Equal"}};
    return valueName(kTable, mode, "Unknown");
}

QString DataTypeKey(int type)
{
    // Keep the same numbers here as in DataTypeName, because DumpLineDataRequired shows both for
    // one type.
    static constexpr NamedValue<int> kTable[] = {{0, "APT"}, {1, "EVE"}, {2, "ANN"},
                                                 {3, "TOD"}, {4, "CON"}, {5, "BKM"},
                                                 {6, "EML"}, {7, "NOT"}, {16, "FIL"}};
    return valueName(kTable, type, "UNK");
}

QString DataTypeName(int type)
{
    // The numbers 0 to 7 double as bit positions: DataTypesText passes the index of each set bit
    // straight to this function.
    static constexpr NamedValue<int> kTable[] = {
        {0, "Appointment"}, {1, "Event"}, {2, "Anniversary"}, {3, "To-Do"}, {4, "Contact"},
        {5, "Bookmark"},    {6, "Email"}, {7, "Note"},        {16, "Files"}};
    return valueName(kTable, type, "Unknown");
}

QString CharsetText(std::int32_t codePage)
{
    static constexpr NamedValue<std::int32_t> kTable[] = {{0, "ANSI"},
                                                          {1, "OEM"},
                                                          {2, "MAC"},
                                                          {3, "THREAD ANSI"},
                                                          {42, "SYMBOL"},
                                                          {28591, "ISO-8859-1"},
                                                          {28592, "ISO-8859-2"},
                                                          {28593, "ISO-8859-3"},
                                                          {28594, "ISO-8859-4"},
                                                          {28595, "ISO-8859-5"},
                                                          {28596, "ISO-8859-6"},
                                                          {28597, "ISO-8859-7"},
                                                          {28598, "ISO-8859-8"},
                                                          {28599, "ISO-8859-9"},
                                                          {28605, "ISO-8859-15"},
                                                          {65000, "UTF-7"},
                                                          {65001, "UTF-8"}};
    return valueName(kTable, codePage, "Unknown");
}

QString SetupVersionText(std::uint32_t version)
{
    static constexpr NamedValue<std::uint32_t> kTable[] = {
        {0x10000, "Original: Narrow Setup and Shadow Data"},
        {0x10001, "Narrow: Narrow Control File with Doubled up Stream Handling"},
        {0x10500, "ISynchAppU: Wide Setup, Narrow Shadow Data"},
        {0x20000, "Unicode: Wide Setup and Shadow Data"},
        {0x20001, "Unicode: Wide Data, Multiple ISynchApps"},
        {0x20002, "Unicode: Compressed Data, Multiple ISynchApps"},
        {0x20003, "Unicode: Compressed Data, Multiple ISynchApps, Harvane 7.1 fixes"}};
    return valueName(kTable, version, "Unknown Version");
}

// Ignores its argument. The empty result makes the line formatters leave out the brackets.
QString NoNamesText(std::uint32_t)
{
    return {};
}

QString EditFlagsText(std::int16_t flags)
{
    static constexpr const char* kNames[] = {"Not Editable"};
    // The flags are widened with their sign, so a negative value also sets bits 16 to 31, and each
    // of those adds an "Unknown". -32768 gives seventeen of them, for bits 15 to 31.
    return bitNames(std::uint32_t(std::int32_t(flags)), kNames);
}

QString ContactFieldsText(std::uint32_t fields)
{
    // Position is meaning in this and the other mask tables: the first name belongs to bit 0.
    // Inserting or removing a name in the middle would rename every bit after it.
    static constexpr const char* kNames[] = {
        "Name",         "Home Tel",  "Work Tel",  "Home Add",  "Home Email", "Mobile",
        "Company",      "Work Add",  "Job Title", "Work Fax",  "Work Email", "Web Page",
        "Notes",        "Birthday",  "Other Tel", "Other Add", "Other Fax",  "Other Email",
        "Other Mobile", "Other URL", "Home Fax",  "Work ISDN", "Home ISDN",  "Pager"};
    return bitNames(fields, kNames);
}

QString DataOptionsText(std::uint16_t options)
{
    static constexpr const char* kNames[] = {
        "Use 'Other' Tel",        "No Meeting Repeats", "No CallTo Repeats", "No Message Repeats",
        "'Future' Anniversaries", "Use New Meetings",   "Use New Call Tos",  "Use New Memos",
        "Use New Birthdays",      "Use New Location",   "Use New Summary",   "Apt = Call To",
        "Use Reminders",          "Event = Reminder"};
    return bitNames(options, kNames);
}

QString ColourMaskText(std::uint32_t mask)
{
    static constexpr const char* kNames[] = {"Blue", "Green", "Pink", "Yellow", "White"};
    return bitNames(mask, kNames);
}

QString VersitFlagsText(std::uint32_t flags)
{
    static constexpr const char* kNames[] = {"Preserve LABEL/ADR fields",
                                             "PC PIM uses TZ/DAYLIGHT"};
    return bitNames(flags, kNames);
}

QString FilterFlagsText(std::uint16_t flags)
{
    static constexpr const char* kNames[] = {"Exclude Completed Todos"};
    return bitNames(flags, kNames);
}

QString RunFlags2Text(std::uint32_t flags)
{
    static constexpr const char* kNames[] = {"Expand Custom Repeats", "Location or Rooms",
                                             "Expand Complex Repeats", "Expand Extended Repeats",
                                             "Expand Simple Repeats"};
    return bitNames(flags, kNames);
}

QString RunFlagsText(std::uint16_t flags)
{
    // Sixteen names cover the whole 16-bit argument, so "Unknown" cannot appear here.
    static constexpr const char* kNames[] = {
        "Strip Categories",   "Copy Due/Start",       "Todo CRLF/Space",     "Zero Event Times",
        "Strip Due/Start",    "Truncate Description", "Strip PHOTO TYPE",    "Agenda CRLF/Space",
        "Strip Plus Sign",    "Reverse Name",         "Zero Ann Times",      "Con Force Name",
        "Agn Force Min Date", "Agn Use Y.R.E.as EVE", "NO Ann ForceMinDate", "Zero Todo times"};
    return bitNames(flags, kNames);
}

QString LockFlagsText(std::uint32_t flags)
{
    static constexpr const char* kNames[] = {
        "Disable Appointments", "Disable Events", "Disable Anniversaries", "Disable Todos",
        "Disable Contacts",     "Disable Email",  "Disable Notes",         "Disable Inbox",
        "Disable Outbox",       "Disable Draft",  "Disable Sent"};
    return bitNames(flags, kNames);
}

QString NamePartsText(std::uint16_t parts)
{
    static constexpr const char* kNames[] = {"Last", "First", "Middle", "Title", "Suffix"};
    return bitNames(parts, kNames);
}

QString ProgressReportingText(std::uint16_t flags)
{
    // Zero has no set bits and would come out as an empty string, so it gets its own text first.
    if (flags == 0)
        return u"Standard Progress Reporting Selected"_qs;
    // The empty entries hold the places of bits 3 and 10, which keeps the later names on their
    // bits. A set bit there reads "Unknown": 0x9 gives "Minimized, Unknown".
    static constexpr const char* kNames[] = {"Minimized",   "Silent", "Hidden", "",
                                             "Log Dialogs", "Resume", "Staged", "Combined",
                                             "No Complete", "Simple", "",       "StagedTotalBar"};
    return bitNames(flags, kNames);
}

QString FolderMaskText(std::uint32_t mask)
{
    if (mask == 0)
        return u"None"_qs;
    static constexpr const char* kNames[] = {"<Draft>", "<Outbox>", "<Sent>", "<Inbox>"};
    return bitNames(mask, kNames);
}

QString ExtendedDataTypesText(std::uint32_t types)
{
    // Sixteen empty entries put the one name at bit 16, so 0x10001 gives "Unknown, Files &
    // Folders".
    static constexpr const char* kNames[] = {
        "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "Files & Folders"};
    return bitNames(types, kNames);
}

QString DataTypesText(std::uint32_t mask)
{
    QString text;
    // Does not use the bit walker: bits from 8 up are passed over silently instead of adding
    // "Unknown". 0x112 gives "Event, Contact", and 0x100 alone gives an empty string.
    for (int type = 0; type < 8; ++type) {
        if ((mask & (1u << type)) == 0)
            continue;
        if (!text.isEmpty())
            text += u", "_qs;
        text += DataTypeName(type);
    }
    return text;
}

QString SynchModeText(std::uint16_t mode)
{
    if (mode == 0)
        return u"Two-Way"_qs;
    // Bit 0x1 is tested first and wins if 0x2 is set as well. The two suffixes are independent of
    // the direction: 0x111 gives "One-Way (App0 - App1) (SyncML) (Refresh)".
    QString text = (mode & 0x1)   ? u"One-Way (App0 - App1)"_qs
                   : (mode & 0x2) ? u"One-Way (App1 - App0)"_qs
                                  : u"Unknown"_qs;
    if (mode & 0x10)
        text += u" (SyncML)"_qs;
    if (mode & 0x100)
        text += u" (Refresh)"_qs;
    return text;
}

QString TimeSpanText(std::int16_t count, std::int16_t unit)
{
    static constexpr NamedValue<std::int16_t> kUnits[] = {
        {1, "day(s)"}, {7, "week(s)"}, {30, "month(s)"}, {365, "year(s)"}};
    // The unit is matched as a number of days and only names the span; the count is printed as it
    // stands. 2 and 7 give "2 week(s)", while a unit of 14 gives "2 unknown(s)".
    return u"%1 %2"_qs.arg(count).arg(valueName(kUnits, unit, "unknown(s)"));
}

QString ShadowLagText(std::int16_t days, std::int16_t minutes)
{
    // Minutes are split into hours and a rest but never carried into days: 1 day and 1510 minutes
    // give "1 day(s), 25 hour(s), 10 minute(s)". Parts that are zero are left out, so two zeros
    // give an empty string.
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    QStringList parts;
    if (days != 0)
        parts << u"%1 day(s)"_qs.arg(days);
    if (hours != 0)
        parts << u"%1 hour(s)"_qs.arg(hours);
    if (rest != 0)
        parts << u"%1 minute(s)"_qs.arg(rest);
    return parts.join(u", "_qs);
}

// The parameter is a reference to an array of exactly seven, so a shorter array does not compile.
// Index 0 is Monday, and any value other than zero counts as set.
QString WorkDaysText(const std::int16_t (&flags)[7])
{
    static constexpr const char* kDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                            "Friday", "Saturday", "Sunday"};
    QStringList days;
    for (int day = 0; day < 7; ++day) {
        if (flags[day] != 0)
            days << QString::fromLatin1(kDays[day]);
    }
    return days.join(u", "_qs);
}

QString VDateTimeText(const QString& date)
{
    // A field that starts with a NUL character counts as empty too, whatever follows it.
    if (date.isEmpty() || date[0] == QChar(0))
        return {};
    // Forces exactly 16 characters, cutting a longer text and filling a shorter one with NULs, so
    // that every fixed index below, up to 15, exists.
    const QString d = date.leftJustified(16, QChar(0), true);
    auto pair = [&](int first) { return QString(d[first]) + d[first + 1]; };
    QString text = pair(6) + u'/' + pair(4) + u'/' + d.mid(0, 4) + u' ' + pair(9) + u':' + pair(11)
                   + u':' + pair(13);
    // Takes out the filler again. A bare "yyyymmdd" becomes "dd/mm/yyyy ::", and since its
    // position 8 holds a NUL and not a T, it also gets the invalid mark. The two checks that
    // follow read the padded copy, whose positions have not moved.
    text.remove(QChar(0));
    if (d[8] != u'T')
        text = u"INVALID VDATETIME "_qs + text;
    if (d[15] == u'Z')
        text += u" (UTC Time)"_qs;
    return text;
}

} // namespace syncmodel
