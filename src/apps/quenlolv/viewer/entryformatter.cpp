/*
 * Reads vObject text into at most two entries and renders them as HTML table rows, marking the
 * first against another version if one is given. FormatEntry drives the work: readEntries parses,
 * PropertyList tracks which properties are already matched, compare picks a mark, valueText turns
 * a raw value into display text, and row builds the markup. valueText passes dates, pictures,
 * sizes and repeat rules to helpers, and an empty result from it drops the property's row.
 * Matching state lives in lists local to one call, while strings, pictures and time zones come
 * from what the constructor was given.
 */
#include "quenlolv/viewer/entryformatter.h"

#include "quenlolv/viewer/entryvalues.h"
#include "quenlolv/viewer/propertylabels.h"
#include "quenlolv/viewer/viewerstrings.h"

#include "platform/resources/formatmessage.h"
#include "platform/storage/memorystream.h"
#include "platform/textdirection.h"
#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/timing/html.h"
#include "syncmodel/vobject/aalarm.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/hiddenproperty.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/stream.h"

#include <memory>
#include <vector>

namespace quenlolv {

namespace {

using namespace syncmodel;

constexpr int kLabelWidth = 175;
constexpr int kContact = 4;
constexpr int kEmail = 6;
constexpr int kFile = 16;
constexpr int kBookmark = 5;
// A NOTE of up to 60 characters is shown whole; a longer one is cut to its first 60 and gets "..."
// appended.
constexpr qsizetype kShortNoteLength = 60;

// A changed property has only its value in bold, a new one its label as well.
enum Mark { kPlain = 0, kChanged = 1, kNew = 2 };

/// The first and second entry of a text.
struct EntryPair
{
    std::unique_ptr<CEntry> first;
    std::unique_ptr<CEntry> second;
};

// Both entries come from one reader, the second read following the first. A failed first read
// gives an empty pair, while a failed second read costs only the second entry.
EntryPair readPair(const QByteArray& bytes, bool bare)
{
    EntryPair pair;
    const platform::ComponentPtr<platform::IStream> memory = platform::createMemoryStream(bytes);
    if (!memory)
        return pair;
    CvStream reader(memory.get());
    reader.SetCodePage(kVersitUtf8);
    reader.SetOption(VSF_BARE_OBJECTS, bare);
    int result = 0;
    pair.first = reader.ReadEntry(0, &result);
    if (result != 0 || !pair.first) {
        pair.first.reset();
        return pair;
    }
    pair.second = reader.ReadEntry(0, &result);
    if (result != 0)
        pair.second.reset();
    return pair;
}

/// Contacts are read as bare objects only when they are not inside a container; every other
/// kind the other way round.
EntryPair readEntries(const QString& text, int dataType)
{
    // The log reader has read the references of the text form; the text is the entry's own.
    QString entry = text;
    // A log in the text form may hold its entries with bare line feeds.
    entry.replace(u"\r\n"_qs, u"\n"_qs);
    // Existing CR LF pairs were reduced to LF just before, so this step cannot double a carriage
    // return: both "A\r\nB" and "A\nB" end up as "A\r\nB".
    entry.replace(u'\n', u"\r\n"_qs);
    const QByteArray bytes = entry.toUtf8();
    const bool bareFirst = dataType != kContact;
    EntryPair pair = readPair(bytes, bareFirst);
    // The opposite mode is tried only when the first reading yields no entry at all.
    return pair.first ? std::move(pair) : readPair(bytes, !bareFirst);
}

/// The properties of an entry, each one taken out at most once.
class PropertyList
{
public:
    // A null entry gives an empty list. The list keeps pointers into the entry's data, so the
    // entry must outlive it.
    explicit PropertyList(const CEntry* entry)
    {
        const CvData* data = entry ? entry->GetData() : nullptr;
        for (int index = 0; data && index < data->GetCount(); ++index) {
            if (const CvProperty* property = data->GetAt(index))
                m_properties.push_back(property);
        }
        m_taken.assign(m_properties.size(), false);
    }

    std::size_t size() const { return m_properties.size(); }
    const CvProperty& at(std::size_t index) const { return *m_properties[index]; }
    bool taken(std::size_t index) const { return m_taken[index]; }
    void take(std::size_t index) { m_taken[index] = true; }
    // True also for a list that never held a property, since there is nothing left to take.
    bool empty() const
    {
        return std::all_of(m_taken.begin(), m_taken.end(), [](bool t) { return t; });
    }

    /// The first property left that the predicate accepts.
    template<typename Predicate>
    std::optional<std::size_t> find(Predicate accepts) const
    {
        for (std::size_t index = 0; index < m_properties.size(); ++index) {
            if (!m_taken[index] && accepts(*m_properties[index]))
                return index;
        }
        return std::nullopt;
    }

private:
    std::vector<const CvProperty*> m_properties;
    // Runs parallel to m_properties: the flag at an index belongs to the property at the same
    // index.
    std::vector<bool> m_taken;
};

// The lists count as equal when they have the same number of names and each non-empty name of the
// first occurs in the second. Order does not matter, so "Ann;Bob" equals "Bob;Ann".
bool sameAddresses(const QString& value, const QString& otherValue)
{
    const QStringList names = ParseAddressNames(value);
    const QStringList otherNames = ParseAddressNames(otherValue);
    if (names.size() != otherNames.size())
        return false;
    return std::all_of(names.begin(), names.end(), [&otherNames](const QString& name) {
        return name.isEmpty() || otherNames.contains(name);
    });
}

bool isAddressList(const QString& name)
{
    return name == u"FROM" || name == u"TO" || name == u"CC" || name == u"BCC";
}

// Pairs the property with the first one left in the other version that has the same name and the
// same parameters after stripping. The partner is taken, so two TEL properties with equal
// parameters pair with two different ones; if the other version has just one, the second counts as
// new. With markChanges off, a differing value stays plain but a missing partner still gives kNew.
Mark compare(const CvProperty& property, PropertyList& other, int dataType, bool markChanges)
{
    const QString plain = StripTransferParameters(property);
    const auto match = other.find([&](const CvProperty& candidate) {
        return candidate.GetName() == property.GetName()
               && StripTransferParameters(candidate) == plain;
    });
    if (!match)
        return kNew;
    const CvProperty& found = other.at(*match);
    other.take(*match);
    if (!markChanges || found.GetValue() == property.GetValue())
        return kPlain;
    // Address lists are compared by the names they show, so a difference that ParseAddressNames
    // drops is not marked.
    if (dataType == kEmail && isAddressList(property.GetName()))
        return sameAddresses(property.GetValue(), found.GetValue()) ? kPlain : kChanged;
    return kChanged;
}

// The label and value must arrive escaped or as finished markup, as render provides them. The
// extra column is inserted as it is, and an empty one adds no third cell.
QString row(const QString& label, const QString& value, Mark mark, const QString& extraColumn)
{
    QString text = HtmlRowStart();
    const bool boldLabel = mark == kNew;
    const bool boldValue = mark != kPlain;
    text += HtmlCell(HtmlStyled(label, boldLabel, false, 0), u"left"_qs, kLabelWidth);
    text += HtmlCell(HtmlStyled(value, boldValue, false, 0), u"left"_qs, -1);
    if (!extraColumn.isEmpty())
        text += HtmlCell(extraColumn, u"left"_qs, -1);
    return text + HtmlRowEnd();
}

// Data types 0 to 3 share the handling of time zones, repeat rules and exception dates.
bool isCalendar(int dataType)
{
    return dataType >= 0 && dataType <= 3;
}

struct StatusWord
{
    const char16_t* word;
    std::uint32_t id;
};

constexpr StatusWord kTodoStatus[] = {{u"NEEDS ACTION", 3147}, {u"COMPLETED", 3148}};
// ACCEPTED and CONFIRMED share one string.
constexpr StatusWord kAppointmentStatus[] = {{u"NEEDS ACTION", 3147},
                                             {u"COMPLETED", 3148},
                                             {u"TENTATIVE", 3149},
                                             {u"ACCEPTED", 3150},
                                             {u"CONFIRMED", 3150}};
// The words keep their angle brackets because the FOLDER value is looked up before its brackets
// are removed.
constexpr StatusWord kFolders[] = {
    {u"<Draft>", 20788}, {u"<Outbox>", 20769}, {u"<Sent>", 20789}, {u"<Inbox>", 20768}};

// The match is exact and case-sensitive. No match gives nullopt, and the callers then show the
// value itself.
template<std::size_t N>
std::optional<std::uint32_t> wordString(const StatusWord (&words)[N], const QString& value)
{
    for (const StatusWord& word : words) {
        if (value == QStringView(word.word))
            return word.id;
    }
    return std::nullopt;
}

constexpr std::array kDateNames = {u"BDAY",    u"COMPLETED",    u"DATE", u"DCREATED",
                                   u"DTSTART", u"DTEND",        u"DUE",  u"LAST-MODIFIED",
                                   u"REV",     u"X-ANNIVERSARY"};

bool isDateName(const QString& name)
{
    // The QStringView makes this a comparison of text rather than of pointers.
    return std::any_of(kDateNames.begin(), kDateNames.end(),
                       [&name](const char16_t* date) { return name == QStringView(date); });
}

/// The repeat text of each key: frequency code plus ending code.
struct RepeatString
{
    int key;
    std::uint32_t id;
};

// Each key is a frequency code from frequencyCode plus one of the ending codes below. A weekly
// rule with a number of times is 2 + 1024 = 1026, which selects string 3204.
constexpr RepeatString kRepeatStrings[] = {
    {257, 3202},  {258, 3205},  {260, 3208},  {264, 3211},  {272, 3214},
    {513, 3200},  {514, 3203},  {516, 3206},  {520, 3209},  {528, 3212},
    {1025, 3201}, {1026, 3204}, {1028, 3207}, {1032, 3210}, {1040, 3213},
};

// The ending codes lie above the largest frequency code, 16, so no two combinations give the same
// sum.
constexpr int kNoEnd = 256;
constexpr int kUntilDate = 512;
constexpr int kNumberOfTimes = 1024;

// Weekly rules with an interval of 2 have a code of their own, 4. The two monthly forms share 8
// and the two yearly forms share 16. Any other frequency gives 0, which is part of no key in
// kRepeatStrings, so repeatText falls back to the raw rule.
int frequencyCode(const CvRepeat& repeat)
{
    switch (repeat.frequency) {
    case CvRepeat::kDaily:
        return 1;
    case CvRepeat::kWeekly:
        return repeat.interval == 2 ? 4 : 2;
    case CvRepeat::kMonthlyByPosition:
    case CvRepeat::kMonthlyByDay:
        return 8;
    case CvRepeat::kYearlyByMonth:
    case CvRepeat::kYearlyByDay:
        return 16;
    default:
        return 0;
    }
}

} // namespace

// The string source is called without a check and must be set. The picture sink may be empty and
// the zone helper null; pictures and the time zone row are then left out. The zone helper is not
// owned and must outlive the formatter.
CEntryFormatter::CEntryFormatter(StringSource strings, PictureSink pictures,
                                 CTimeZoneInfoHelper* zones, std::uint16_t nameOrder,
                                 std::uint16_t testingLevel)
    : m_strings(std::move(strings))
    , m_pictures(std::move(pictures))
    , m_zones(zones)
    , m_nameOrder(nameOrder)
    , m_testingLevel(testingLevel)
{}

// The fallback keeps the entry's own text visible when the string table has nothing for the id.
QString CEntryFormatter::lookup(std::uint32_t id, const QString& fallback) const
{
    const QString text = m_strings(id);
    return text.isEmpty() ? fallback : text;
}

QString CEntryFormatter::FormatEntry(const QString& strEntry, int nDataType,
                                     const QString& strExtraColumn, QString* pstrUnmatched,
                                     const QString& strOtherVersion, bool bMarkChanges) const
{
    EntryPair main = readEntries(strEntry, nDataType);
    // Unreadable text gives no rows and leaves *pstrUnmatched untouched.
    if (!main.first)
        return {};
    EntryPair other;
    if (!strOtherVersion.isEmpty())
        other = readEntries(strOtherVersion, nDataType);

    PropertyList first(main.first.get());
    // Without a place for its rows the second entry is treated as absent, and the matching below
    // finds nothing to take.
    PropertyList second(pstrUnmatched ? main.second.get() : nullptr);
    // The second entry keeps only what the first does not hold as it stands.
    for (std::size_t index = 0; index < first.size(); ++index) {
        const CvProperty& property = first.at(index);
        // Parameters are not compared here, only name and value. Each property of the first entry
        // takes at most one partner, so a value that stands twice in the second entry and once in
        // the first leaves one copy over.
        const auto same = second.find([&](const CvProperty& candidate) {
            return candidate.GetName() == property.GetName()
                   && candidate.GetValue() == property.GetValue();
        });
        if (same)
            second.take(*same);
    }
    PropertyList otherList(other.first.get());
    // An other version that cannot be read switches marking off; otherwise every property would
    // look new.
    const bool comparing = other.first != nullptr;

    auto render = [&](PropertyList& list, bool isMain) {
        QString rows;
        const CvProperty* zone = nullptr;
        const CvProperty* daylight = nullptr;
        for (std::size_t index = 0; index < list.size(); ++index) {
            if (list.taken(index))
                continue;
            const CvProperty& property = list.at(index);
            const QString& name = property.GetName();
            Mark mark = kPlain;
            // The comparison comes before the checks that skip a property. Even a hidden or
            // unlabelled one thus takes its partner, which cannot then be matched to a later
            // property.
            if (isMain && comparing)
                mark = compare(property, otherList, nDataType, bMarkChanges);
            if (syncmodel::IsHiddenProperty(name, nDataType, m_testingLevel))
                continue;
            // TZ and DAYLIGHT are remembered before the label check, so the time zone row can
            // appear even if they have no rows of their own. Hidden ones never get this far.
            if (isCalendar(nDataType) && name == u"TZ")
                zone = &property;
            if (isCalendar(nDataType) && name == u"DAYLIGHT")
                daylight = &property;
            QString label = GetPropertyLabel(std::int16_t(nDataType), name,
                                             property.GetParameters(), m_strings);
            if (label.isEmpty())
                continue;
            // An empty label drops the property, whereas kUnlabelled keeps the row with a blank
            // label cell.
            if (label == kUnlabelled)
                label.clear();
            bool escape = true;
            bool lineBreaks = false;
            QString value = valueText(name, property.GetParameters(), property.GetValue(),
                                      nDataType, strExtraColumn, escape, lineBreaks);
            if (value.isEmpty())
                continue;
            if (escape) {
                // This works on the plain text, so it has to run before escaping brings in
                // entities, which may contain digits.
                value = platform::withNumbersLeftToRight(value);
                EscapeHtml(value);
            }
            // Breaks are inserted after escaping, which would otherwise turn their tags into
            // visible text.
            if (lineBreaks)
                value.replace(u"\r\n"_qs, HtmlBreaks(1));
            EscapeHtml(label);
            rows += row(label, value, mark, strExtraColumn);
        }
        // The zone row needs both properties and a zone that fits them, and it follows the other
        // rows.
        if (zone && daylight && m_zones) {
            if (const CTimeZoneInfo* found =
                    m_zones->FindZone(zone->GetValue(), daylight->GetValue())) {
                QString name = found->displayName;
                EscapeHtml(name);
                name.replace(u"\r\n"_qs, HtmlBreaks(1));
                rows += HtmlRowStart()
                        + HtmlCell(m_strings(kStringTimeZone), u"left"_qs, kLabelWidth)
                        + HtmlCell(name, u"left"_qs, -1) + HtmlRowEnd();
            }
        }
        return rows;
    };

    const QString rows = render(first, true);
    // The second entry is rendered without marks, even when another version was given.
    if (pstrUnmatched && main.second && !second.empty()) {
        const QString secondRows = render(second, false);
        // The caller's string is written only when there is at least one row, so it keeps its
        // earlier content otherwise.
        if (!secondRows.isEmpty())
            *pstrUnmatched = secondRows;
    }
    return rows;
}

// Chooses the display form by property name and, for some names, data type; the first branch that
// fits wins. The caller presets escape to true and lineBreaks to false, and a branch changes them
// only when it returns markup or text with line breaks. An empty result means that the row is left
// out.
QString CEntryFormatter::valueText(const QString& name, const QString& parameters,
                                   const QString& value, int dataType, const QString& extraColumn,
                                   bool& escape, bool& lineBreaks) const
{
    // An empty value matters only in a table with an extra column, where a bold italic marker
    // stands for it. The marker is escaped here because the caller is told not to escape the
    // result.
    if (value.isEmpty()) {
        if (extraColumn.isEmpty())
            return {};
        escape = false;
        QString marker = m_strings(kStringEmptyValue);
        EscapeHtml(marker);
        return HtmlItalic(HtmlBold(marker));
    }
    if (name == u"N")
        return FormatStructuredValue(value, 5, kStructuredName, m_nameOrder, {});
    if (name == u"ADR")
        return FormatStructuredValue(value, 7, kStructuredAddress, m_nameOrder,
                                     m_strings(kStringAddressSeparator));
    if (name == u"ORG")
        return FormatStructuredValue(value, 2, kStructuredOrganisation, m_nameOrder, {});
    if (name == u"SOUND") {
        // The name form is tested first, so it wins if both parameters are present. A SOUND with
        // neither gets no row.
        if (FindParam(parameters, u"X-IRMC-N"_qs) >= 0)
            return FormatStructuredValue(value, 5, kStructuredSoundName, m_nameOrder, {});
        if (FindParam(parameters, u"X-IRMC-ORG"_qs) >= 0)
            return FormatStructuredValue(value, 1, kStructuredSoundOrganisation, m_nameOrder, {});
        return {};
    }
    if (isDateName(name))
        return dateText(name, value, dataType);
    if (name == u"AALARM") {
        const CvAAlarm alarm(&value);
        return alarm.runTime.isEmpty() ? QString() : FormatIsoDate(alarm.runTime, true);
    }
    if (name == u"NOTE") {
        lineBreaks = true;
        return value.size() <= kShortNoteLength
                   ? value
                   : platform::formatMessage(u"%s...", value.left(kShortNoteLength));
    }
    if (name == u"BODY") {
        lineBreaks = true;
        return value;
    }
    if (name == u"PRIORITY" && (dataType == 3 || dataType == kEmail)) {
        // Text that is not a number converts to 0 and so shares string 3129 with all numbers other
        // than 1, 2 and 3.
        const int number = value.trimmed().toInt();
        const std::uint32_t id = number == 1   ? 3126
                                 : number == 2 ? 3127
                                 : number == 3 ? 3128
                                               : 3129;
        return lookup(id, value);
    }
    if (name == u"PHOTO") {
        // The result is an image tag, which escaping would break.
        escape = false;
        return pictureText(value);
    }
    if (name == u"STATUS" && dataType == 3) {
        const auto id = wordString(kTodoStatus, value);
        return id ? lookup(*id, value) : value;
    }
    if (name == u"STATUS" && dataType == 0) {
        const auto id = wordString(kAppointmentStatus, value);
        return id ? lookup(*id, value) : value;
    }
    if (dataType == kEmail && isAddressList(name))
        return ParseAddressNames(value).join(u", "_qs);
    if (name == u"FOLDER" && dataType == kEmail) {
        // The lookup uses the value with its brackets, the fallback the value without: "<Sent>"
        // selects string 20789 or, if that is empty, shows "Sent". A folder not in the table, such
        // as "Projects", is shown by its own name.
        const auto id = wordString(kFolders, value);
        QString bare = value;
        while (bare.startsWith(u'<'))
            bare.remove(0, 1);
        while (bare.endsWith(u'>'))
            bare.chop(1);
        return id ? lookup(*id, bare) : bare;
    }
    if (name == u"SIZE" && dataType == kFile)
        return sizeText(value);
    if (name == u"X-VOSSA-PARENTPATH" && dataType == kBookmark) {
        // Only the outer backslashes go: "\Work\News\" becomes "Work\News".
        QString path = value;
        while (path.startsWith(u'\\'))
            path.remove(0, 1);
        while (path.endsWith(u'\\'))
            path.chop(1);
        return path;
    }
    if (name == u"RRULE" && isCalendar(dataType))
        return repeatText(value);
    if (name == u"EXDATE" && isCalendar(dataType))
        return exceptionDatesText(value);
    return value;
}

// For data types 1 to 3, start, end, due and completion show a time only when it is not midnight:
// a value ending in T000000 appears as a date alone, one ending in T093000 with its time. Data
// type 0 falls through to the last line and shows the time even at midnight.
QString CEntryFormatter::dateText(const QString& name, const QString& value, int dataType) const
{
    const bool dated =
        name == u"DTSTART" || name == u"DTEND" || name == u"DUE" || name == u"COMPLETED";
    if ((dataType == 1 || dataType == 2 || dataType == 3) && dated)
        return FormatIsoDate(value, !IsMidnight(value));
    if (dataType == kContact && (name == u"BDAY" || name == u"X-ANNIVERSARY"))
        return FormatIsoDate(value, false);
    if (name == u"DCREATED")
        return FormatIsoDate(value, false);
    return FormatIsoDate(value, true);
}

// Undecodable data, a missing sink or a picture that could not be stored gives an empty text, so
// no row appears.
QString CEntryFormatter::pictureText(const QString& value) const
{
    const QByteArray bytes = QByteArray::fromBase64(value.toLatin1());
    if (bytes.isEmpty() || !m_pictures)
        return {};
    const QString path = m_pictures(bytes);
    if (path.isEmpty())
        return {};
    return HtmlImage(path, {}, 0);
}

// Below one megabyte the size is rounded up to whole kilobytes, so 1500 bytes give 2. From 100
// megabytes on it is rounded up to whole megabytes: 104857601 gives 101. In between, exact
// multiples have no fraction (2097152 gives 2) and the rest one decimal (1572864 gives 1.5).
// Without a unit string the raw value is returned.
QString CEntryFormatter::sizeText(const QString& value) const
{
    constexpr std::int64_t kMegabyte = 1048576;
    constexpr std::int64_t kLarge = 104857600;
    bool ok = false;
    const std::int64_t size = value.trimmed().toLongLong(&ok);
    if (size < kMegabyte) {
        const QString unit = m_strings(kStringKilobytes);
        if (unit.isEmpty())
            return value;
        return platform::formatMessage(u"%I64d %s", (size + 1023) / 1024, unit);
    }
    const QString unit = m_strings(kStringMegabytes);
    if (unit.isEmpty())
        return value;
    if (size >= kLarge)
        return platform::formatMessage(u"%I64d %s", (size + kMegabyte - 1) / kMegabyte, unit);
    if (size % kMegabyte == 0)
        return platform::formatMessage(u"%I64d %s", size / kMegabyte, unit);
    return platform::formatMessage(u"%.1f %s", double(size) / double(kMegabyte), unit);
}

QString CEntryFormatter::repeatText(const QString& value) const
{
    CvRepeat repeat;
    repeat.Parse(value);
    // An end date takes precedence over a count when the rule has both.
    const int ending = !repeat.endDate.isEmpty() ? kUntilDate
                       : repeat.count > 0        ? kNumberOfTimes
                                                 : kNoEnd;
    const int key = frequencyCode(repeat) + ending;
    QString text;
    for (const RepeatString& entry : kRepeatStrings) {
        if (entry.key == key)
            text = m_strings(entry.id);
    }
    // A rule without a matching string is shown as it stands in the entry.
    if (text.isEmpty())
        return value;
    if (ending == kUntilDate)
        return platform::formatMessage(text, FormatIsoDate(repeat.endDate, false));
    // The count is turned into text first, so the string's placeholder receives text here just as
    // it does for an end date.
    if (ending == kNumberOfTimes)
        return platform::formatMessage(text, platform::formatMessage(u"%ld", repeat.count));
    return text;
}

// Each exception is shown as a date without its time.
QString CEntryFormatter::exceptionDatesText(const QString& value) const
{
    CvRepeat repeat;
    repeat.SetExceptionDates(value);
    QStringList dates;
    for (const QString& date : repeat.exceptionDates)
        dates.append(FormatIsoDate(date, false));
    return dates.join(u", "_qs);
}

} // namespace quenlolv
