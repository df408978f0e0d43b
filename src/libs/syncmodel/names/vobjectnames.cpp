/*
 * Translates in both directions between the names of object properties and parameters and the
 * numbers that stand for them in 32-bit masks. The data type picks a table, and a name's number
 * follows from its place in a list, so inserting or moving a name changes the meaning of masks
 * already stored. Parameters are looked up within a property, because one bit has different names
 * under different properties. The two mask functions handle whole lists by calling the single
 * lookups bit by bit or name by name. Where nothing matches, the answer is an empty text or 0.
 */
#include "syncmodel/names/vobjectnames.h"

#include <span>
#include <string_view>

namespace syncmodel {

namespace {

enum class Table { None, VCalendar, VCard, Email, VNote, VMemo, ICalendar };

struct Entry
{
    std::uint32_t id;
    std::string_view name;
};

Table tableOf(std::int16_t dataType)
{
    // Values are compared whole, not bit by bit: 0x11 and 0x300 are the only combinations listed,
    // while 0x3 has no table and so finds nothing.
    switch (std::uint16_t(dataType)) {
    case 0x1:
    case 0x10:
    case 0x11:
        return Table::VCalendar;
    case 0x2:
        return Table::VCard;
    case 0x4:
    case 0x800:
        return Table::Email;
    case 0x40:
        return Table::VNote;
    case 0x80:
        return Table::VMemo;
    case 0x100:
    case 0x200:
    case 0x300:
        return Table::ICalendar;
    default:
        return Table::None;
    }
}

/// The n-th name has the identifier `first` << n.
struct NameList
{
    // Set in each identifier beside 1 << n, and 0 where a table has a single list. With
    // 0x20000000, RECURRENCE-ID at n = 8 becomes 0x20000100.
    std::uint32_t marker;
    // A view of one of the constant arrays below, which last as long as the program, so a NameList
    // can be copied and returned by value. At most 32 names fit, as 1u << n is undefined beyond n
    // = 31.
    std::span<const std::string_view> names;
};

// Full at 32 names: DAYLIGHT, the last, takes 0x80000000, so no further name fits in this list.
constexpr std::string_view kVCalendar[] = {
    "ATTACH",      "ATTENDEE",  "AALARM",   "CATEGORIES", "CLASS",  "DCREATED",   "COMPLETED",
    "DESCRIPTION", "DALARM",    "DUE",      "DTEND",      "EXDATE", "XRULE",      "LAST-MODIFIED",
    "LOCATION",    "MALARM",    "RNUM",     "PRIORITY",   "PALARM", "RELATED-TO", "RDATE",
    "RRULE",       "RESOURCES", "SEQUENCE", "DTSTART",    "STATUS", "SUMMARY",    "TRANSP",
    "URL",         "UID",       "TZ",       "DAYLIGHT"};
// The places tie in with kVCardParameters, which refers to these names by number: TEL at n = 6 is
// the 0x40 there.
constexpr std::string_view kVCard[] = {"FN",    "N",     "PHOTO",  "BDAY",    "ADR",  "LABEL",
                                       "TEL",   "EMAIL", "MAILER", "TZ",      "GEO",  "TITLE",
                                       "ROLE",  "LOGO",  "AGENT",  "ORG",     "NOTE", "REV",
                                       "SOUND", "URL",   "UID",    "VERSION", "KEY"};
constexpr std::string_view kVNote[] = {"BODY",     "CATEGORIES",    "CLASS",
                                       "DCREATED", "LAST-MODIFIED", "SUMMARY",
                                       "VERSION",  "SUBJECT",       "DATE"};
// The empty name keeps 0x200 occupied, so that BODY stays 0x400 and SUBJECT 0x800. Lookups in both
// directions pass over it.
constexpr std::string_view kVMemo[] = {"TO",   "FROM",   "CC",     "BCC",    "LAST-MODIFIED",
                                       "DATE", "STATUS", "ATTACH", "FOLDER", "",
                                       "BODY", "SUBJECT"};
// Lookups by identifier return these names in the mixed case written here; lookups by name ignore
// case.
constexpr std::string_view kEmail[] = {"To",
                                       "From",
                                       "cc",
                                       "bcc",
                                       "Reply-To",
                                       "Sender",
                                       "Subject",
                                       "Date",
                                       "Comment",
                                       "Message-ID",
                                       "Importance",
                                       "X-Priority",
                                       "X-Mailer",
                                       "MIME-Version",
                                       "Content-Type",
                                       "Content-Language",
                                       "Content-Transfer-Encoding",
                                       "Content-Disposition",
                                       "Content-Id",
                                       "Content-Description",
                                       "X-Sync-Message-Read",
                                       "X-Sync-Parent-Folder",
                                       "X-Sync-Last-Modified"};
constexpr std::string_view kICalendar1[] = {
    "CALSCALE", "METHOD",    "PRODID",      "VERSION",  "ATTACH",    "CATEGORIES",
    "CLASS",    "COMMENT",   "DESCRIPTION", "GEO",      "LOCATION",  "PERCENT-COMPLETE",
    "PRIORITY", "RESOURCES", "STATUS",      "SUMMARY",  "COMPLETED", "DTEND",
    "DUE",      "DTSTART",   "DURATION",    "FREEBUSY", "TRANSP"};
constexpr std::string_view kICalendar2[] = {
    "TZID",    "TZNAME",    "TZOFFSETFROM",  "TZOFFSETTO",    "TZURL",   "ATTENDEE",
    "CONTACT", "ORGANIZER", "RECURRENCE-ID", "RELATED-TO",    "URL",     "UID",
    "EXDATE",  "EXRULE",    "RDATE",         "RRULE",         "ACTION",  "REPEAT",
    "TRIGGER", "CREATED",   "DTSTAMP",       "LAST-MODIFIED", "SEQUENCE"};
// Each iCalendar list has 23 names on bits 0 to 22, so the group bits 28 and 29 cannot meet a
// name's own bit. They tell apart names at the same place: CALSCALE is 0x10000001 and TZID is
// 0x20000001.
constexpr std::uint32_t kICalendarGroup1 = 0x10000000;
constexpr std::uint32_t kICalendarGroup2 = 0x20000000;

// Only iCalendar gives two lists. Table::None gives an empty vector, so loops over the result
// simply do nothing for an unknown data type.
std::vector<NameList> propertyLists(Table table)
{
    switch (table) {
    case Table::VCalendar:
        return {{0, kVCalendar}};
    case Table::VCard:
        return {{0, kVCard}};
    case Table::Email:
        return {{0, kEmail}};
    case Table::VNote:
        return {{0, kVNote}};
    case Table::VMemo:
        return {{0, kVMemo}};
    case Table::ICalendar:
        return {{kICalendarGroup1, kICalendar1}, {kICalendarGroup2, kICalendar2}};
    default:
        return {};
    }
}

QString toQString(std::string_view name)
{
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

bool sameName(std::string_view stored, const QString& name)
{
    return toQString(stored).compare(name, Qt::CaseInsensitive) == 0;
}

/// Names the name-to-identifier direction does not know.
bool unknownByName(Table table, std::string_view stored)
{
    // These names still come back by identifier: 0x100 gives "Comment" for e-mail, while asking
    // for "Comment" by name gives 0.
    if (table == Table::Email)
        return stored == "Comment" || stored == "Content-Id" || stored == "Content-Description";
    // The bit of this name, 0x10, is what GetPropertyIdByName answers for PRIORITY in a vMemo, so
    // by name it belongs to PRIORITY alone.
    if (table == Table::VMemo)
        return stored == "LAST-MODIFIED";
    return false;
}

// Parameters: a run of names whose first has the identifier `first` and each next the higher bit.
struct ParameterRun
{
    std::uint32_t property;
    // The run must end within 32 bits, since a bit shifted out leaves 0, which reads as not found.
    // The 15 telephone names start at 0x20000, and the last, HOME, lands on 0x20000 << 14 =
    // 0x80000000.
    std::uint32_t first;
    std::span<const std::string_view> names;
};

constexpr std::string_view kAttendeeParameters[] = {"EXPECT", "RSVP", "STATUS", "ROLE"};
constexpr std::string_view kAlarmParameters[] = {"AIFF", "PCM", "WAVE"};
// Shared by PHOTO and LOGO. The 16 names fill the bits from 0x10000 to 0x80000000, so the list has
// no room to grow at its end.
constexpr std::string_view kImageParameters[] = {"QTIME", "AVI",  "MPEG2", "MPEG", "JPEG", "PDF",
                                                 "PS",    "TIFF", "PICT",  "DIB",  "PMB",  "MET",
                                                 "BMP",   "WMF",  "CGM",   "GIF"};
constexpr std::string_view kAddressParameters[] = {"WORK",   "HOME", "PARCEL",
                                                   "POSTAL", "INTL", "DOM"};
constexpr std::string_view kTelParameters[] = {"X-SYNCMLREF", "X-MMS", "VIDEO", "ISDN", "CAR",
                                               "MODEM",       "BBS",   "PAGER", "CELL", "MSG",
                                               "FAX",         "VOICE", "PREF",  "WORK", "HOME"};
constexpr std::string_view kEmailParameters[] = {
    "X-SYNCMLREF", "WORK",     "HOME",   "X400", "TLX",     "PRODIGY",   "POWERSHARE", "MCIMail",
    "IBMMail",     "INTERNET", "eWorld", "CIS",  "ATTMail", "AppleLink", "AOL"};
constexpr std::string_view kSoundParameters[] = {"X-IRMC-ORG", "X-IRMC-N", "AIFF", "PCM", "WAVE"};
constexpr std::string_view kUrlParameters[] = {"WORK", "HOME"};
constexpr std::string_view kKeyParameters[] = {"PGP", "X509"};

// The first number of each run is a property's identifier from kVCalendar: 0x2 is ATTENDEE and 0x4
// is AALARM. A property without a run has no parameters.
constexpr ParameterRun kVCalendarParameters[] = {{0x2, 0x10000000, kAttendeeParameters},
                                                 {0x4, 0x2000000, kAlarmParameters}};
constexpr ParameterRun kVCardParameters[] = {
    {0x4, 0x10000, kImageParameters},       {0x2000, 0x10000, kImageParameters},
    {0x10, 0x4000000, kAddressParameters},  {0x20, 0x4000000, kAddressParameters},
    {0x40, 0x20000, kTelParameters},        {0x80, 0x20000, kEmailParameters},
    {0x40000, 0x8000000, kSoundParameters}, {0x80000, 0x40000000, kUrlParameters},
    {0x400000, 0x40000000, kKeyParameters}};

// iCalendar parameters are shared by all properties; which a property takes depends on its kind.
constexpr Entry kICalendarParameters[] = {
    {0x1000, "VALUE"},           {0x2000, "TZID"},
    {0x4000, "SENT-BY"},         {0x8000, "RSVP"},
    {0x10000, "ROLE"},           {0x20000, "RELTYPE"},
    {0x40000, "RELATED"},        {0x80000, "RANGE"},
    {0x100000, "PARTSTAT"},      {0x200000, "MEMBER"},
    {0x400000, "LANGUAGE"},      {0x800000, "FBTYPE"},
    {0x2000000, "ENCODING"},     {0x4000000, "DIR"},
    {0x8000000, "DELEGATED-TO"}, {0x10000000, "DELEGATED-FROM"},
    {0x20000000, "CUTYPE"},      {0x40000000, "CN"},
    {0x80000000, "ALTREP"}};

// The same bits as in kICalendarParameters, named for building masks; a change in one place must
// be made in the other. 0x1000000 belongs to no name, so these bits do not form an unbroken run.
constexpr std::uint32_t kValue = 0x1000, kTzid = 0x2000, kSentBy = 0x4000, kRsvp = 0x8000,
                        kRole = 0x10000, kRelType = 0x20000, kRelated = 0x40000, kRange = 0x80000,
                        kPartStat = 0x100000, kMember = 0x200000, kLanguage = 0x400000,
                        kFbType = 0x800000, kEncoding = 0x2000000, kDir = 0x4000000,
                        kDelegatedTo = 0x8000000, kDelegatedFrom = 0x10000000, kCuType = 0x20000000,
                        kCn = 0x40000000, kAltRep = 0x80000000;

// Matches the exact spelling, case included, which suits the literals that icalendarParametersOf
// passes. A found identifier carries its group bit and so is never 0.
std::uint32_t icalendarProperty(std::string_view name)
{
    for (const NameList& list : propertyLists(Table::ICalendar)) {
        for (std::size_t n = 0; n < list.names.size(); ++n) {
            if (list.names[n] == name)
                return list.marker | (1u << n);
        }
    }
    return 0;
}

/// The parameters a property takes; `byName` tells the direction (they differ for two).
std::uint32_t icalendarParametersOf(std::uint32_t property, bool byName)
{
    static const char* const kText[] = {
        "CALSCALE", "METHOD",      "PRODID",   "VERSION",    "CATEGORIES", "CLASS",
        "COMMENT",  "DESCRIPTION", "LOCATION", "RESOURCES",  "SUMMARY",    "TRANSP",
        "TZID",     "TZNAME",      "CONTACT",  "RELATED-TO", "UID",        "ACTION"};
    static const char* const kDates[] = {"COMPLETED",     "DTEND",   "DUE",          "DTSTART",
                                         "RECURRENCE-ID", "EXDATE",  "RDATE",        "TRIGGER",
                                         "CREATED",       "DTSTAMP", "LAST-MODIFIED"};
    static const char* const kPeople[] = {"ATTENDEE", "ORGANIZER"};
    static const char* const kOthers[] = {
        "ATTACH",   "GEO",      "PERCENT-COMPLETE", "PRIORITY",   "STATUS",
        "DURATION", "FREEBUSY", "TZOFFSETFROM",     "TZOFFSETTO", "TZURL",
        "URL",      "EXRULE",   "SEQUENCE"};
    // Compares by identifier, resolving each name on every call. A name misspelt in the lists
    // above would resolve to 0 and make a property of 0 match, so each must be spelt as in
    // kICalendar1 or kICalendar2.
    auto isIn = [property](const auto& names) {
        for (const char* name : names) {
            if (icalendarProperty(name) == property)
                return true;
        }
        return false;
    };
    if (isIn(kText)) {
        std::uint32_t mask = kValue | kLanguage | kEncoding | kAltRep;
        if (property == icalendarProperty("RELATED-TO"))
            mask |= kRelType;
        return mask;
    }
    if (isIn(kDates)) {
        std::uint32_t mask = kValue | kTzid | kEncoding;
        // By identifier, every date property accepts RELATED and RANGE; by name, only TRIGGER
        // takes RELATED and only RECURRENCE-ID takes RANGE. DTSTART thus gets 0x20C3000 here but
        // 0x2003000 by name, and a stored mask with the wider bits can still be named.
        if (!byName)
            return mask | kRelated | kRange;
        if (property == icalendarProperty("RECURRENCE-ID"))
            mask |= kRange;
        if (property == icalendarProperty("TRIGGER"))
            mask |= kRelated;
        return mask;
    }
    if (isIn(kPeople))
        return kValue | kSentBy | kRsvp | kRole | kPartStat | kMember | kEncoding | kDir
               | kDelegatedTo | kDelegatedFrom | kCuType | kCn;
    if (isIn(kOthers)) {
        std::uint32_t mask = kValue | kEncoding;
        if (property == icalendarProperty("FREEBUSY"))
            mask |= kFbType;
        return mask;
    }
    // Reached by an identifier in none of the four lists, such as that of REPEAT or 0, which
    // leaves it without parameters.
    return 0;
}

std::span<const ParameterRun> parameterRuns(Table table)
{
    // The other tables get an empty span, so their parameter lookups end without a match.
    // iCalendar is handled by the callers before they come here.
    if (table == Table::VCalendar)
        return kVCalendarParameters;
    if (table == Table::VCard)
        return kVCardParameters;
    return {};
}

} // namespace

QString GetPropertyNameById(std::uint32_t identifier, std::int16_t dataType)
{
    for (const NameList& list : propertyLists(tableOf(dataType))) {
        for (std::size_t n = 0; n < list.names.size(); ++n) {
            // The whole identifier must match, so a mask of several bits gives an empty text. For
            // a vCard, 0x40 gives "TEL" but 0x60 gives nothing.
            if ((list.marker | (1u << n)) == identifier && !list.names[n].empty())
                return toQString(list.names[n]);
        }
    }
    return {};
}

std::uint32_t GetPropertyIdByName(const QString& name, std::int16_t dataType)
{
    if (name.isEmpty())
        return 0;
    const Table table = tableOf(dataType);
    // Checked before the "X-" test, so that an extension name under an unknown data type gives 0
    // and not kExtensionProperty.
    if (table == Table::None)
        return 0;
    const QString upper = name.toUpper();
    // Comes before the lists, so the e-mail names that begin with "X-" get the common extension
    // value by name, although 0x800 gives "X-Priority" by identifier.
    if (upper.startsWith(u"X-"_qs))
        return kExtensionProperty;
    // PRIORITY is not in kVMemo, so the lists alone would not find it.
    if (table == Table::VMemo && upper == u"PRIORITY"_qs)
        return 0x10;
    for (const NameList& list : propertyLists(table)) {
        for (std::size_t n = 0; n < list.names.size(); ++n) {
            const std::string_view stored = list.names[n];
            if (!stored.empty() && !unknownByName(table, stored) && sameName(stored, upper))
                return list.marker | (1u << n);
        }
    }
    return 0;
}

QString GetParameterNameById(std::uint32_t parameter, std::uint32_t property, std::int16_t dataType)
{
    const Table table = tableOf(dataType);
    if (table == Table::ICalendar) {
        // A bit that this property does not take has no name here, even if the shared table has
        // one for it.
        if ((icalendarParametersOf(property, false) & parameter) == 0)
            return {};
        for (const Entry& entry : kICalendarParameters) {
            // The test above passes when any bit overlaps, but a name needs the exact bit, so a
            // combined mask falls through to the empty text.
            if (entry.id == parameter)
                return toQString(entry.name);
        }
        return {};
    }
    for (const ParameterRun& run : parameterRuns(table)) {
        if (run.property != property)
            continue;
        for (std::size_t n = 0; n < run.names.size(); ++n) {
            // For TEL (0x40) in a vCard, 0x80000 is 0x20000 << 2 and gives "VIDEO".
            if (run.first << n == parameter)
                return toQString(run.names[n]);
        }
    }
    return {};
}

std::uint32_t GetParameterIdByName(const QString& name, std::uint32_t property,
                                   std::int16_t dataType)
{
    if (name.isEmpty())
        return 0;
    const Table table = tableOf(dataType);
    if (table == Table::ICalendar) {
        // Asked for by name, so the narrower set for dates applies: "RANGE" is found for
        // RECURRENCE-ID but gives 0 for DTSTART.
        const std::uint32_t allowed = icalendarParametersOf(property, true);
        for (const Entry& entry : kICalendarParameters) {
            if ((allowed & entry.id) && sameName(entry.name, name))
                return entry.id;
        }
        return 0;
    }
    for (const ParameterRun& run : parameterRuns(table)) {
        if (run.property != property)
            continue;
        for (std::size_t n = 0; n < run.names.size(); ++n) {
            // For ADR (0x10) in a vCard, "home" is at n = 1 and gives 0x4000000 << 1 = 0x8000000.
            if (sameName(run.names[n], name))
                return run.first << n;
        }
    }
    return 0;
}

QString GetParameterNamesFromMask(std::uint32_t mask, std::uint32_t property, std::int16_t dataType,
                                  bool commaStyle)
{
    const QString separator = commaStyle ? u", "_qs : u";"_qs;
    QString result;
    // Names come out from the lowest bit up, whatever order they were once given in. For ADR in a
    // vCard, 0xC000000 gives "WORK;HOME", or "WORK, HOME" in comma style.
    for (int bit = 0; bit < 32; ++bit) {
        const std::uint32_t value = 1u << bit;
        if ((mask & value) == 0)
            continue;
        if (!result.isEmpty())
            result += separator;
        result += GetParameterNameById(value, property, dataType);
    }
    return result;
}

std::uint32_t GetParameterMaskFromNames(const QString& text, std::uint32_t property,
                                        std::int16_t dataType, bool commaStyle)
{
    const QChar separator = commaStyle ? u',' : u';';
    QString rest = text.trimmed();
    std::uint32_t mask = 0;
    // "WORK, HOME" for ADR in comma style first yields 0x4000000 and leaves " HOME"; with the
    // space dropped, that adds 0x8000000, making 0xC000000. Unknown and empty names add 0, and a
    // repeated name sets the same bit again.
    while (!rest.isEmpty()) {
        const qsizetype at = rest.indexOf(separator);
        if (at < 0) {
            mask |= GetParameterIdByName(rest, property, dataType);
            break;
        }
        mask |= GetParameterIdByName(rest.left(at), property, dataType);
        rest = rest.mid(at + 1);
        // Takes off the space that comma style writes after each separator, which would otherwise
        // keep the next name from matching.
        while (!rest.isEmpty() && rest[0].isSpace())
            rest.remove(0, 1);
    }
    return mask;
}

} // namespace syncmodel
