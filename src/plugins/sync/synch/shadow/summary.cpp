#include "sync/synch/shadow/summary.h"

#include "phone/dialcharacters.h"
#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/zoneclock.h"
#include "syncmodel/icalendar/icalhelper.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/repeat.h"
#include "syncmodel/vobject/valuetext.h"

#include <QRegularExpression>

using namespace syncmodel;

namespace synch {

namespace {

// MaxSize entries by role.
enum MaxSizeRole { kEventSummary, kTodoSummary, kContactName, kPhoneNumber, kNoteSubject };

constexpr std::uint16_t kFirstComponentOnly = 0xFFFE;
constexpr std::uint32_t kDetailOrganisation = 0x40;
constexpr int kDayLength = 8;
constexpr int kDateTimeLength = 15;
/// The length of a date-time up to its minute, "YYYYMMDDTHHMM".
constexpr int kUpToTheMinute = 13;
const QString kNumberName = u"TEL"_qs;
const QString kTemplateParameters = u"VOICE"_qs;

std::unique_ptr<CvSumProp> keyProperty(const QString& name)
{
    return std::make_unique<CvSumProp>(name);
}

std::unique_ptr<CvSumProp> limitedKey(const QString& name, std::uint16_t flags, std::int32_t limit)
{
    auto property = keyProperty(name);
    property->displayFlags = flags;
    property->maximumLength = limit;
    return property;
}

std::unique_ptr<CvSumProp> structuredKey(const QString& name, std::uint16_t mask,
                                         std::uint16_t format, std::uint16_t flags = 0,
                                         std::int32_t limit = 0)
{
    auto property = limitedKey(name, flags, limit);
    property->structured = 1;
    property->componentMask = mask;
    property->displayFormat = format;
    return property;
}

/// The start of a text that a store keeps only `limit` characters of, as that store gives it
/// back: without the blanks at which the cut may end, since a value read is trimmed.
QString cut(const QString& text, std::int32_t limit)
{
    if (limit <= 0 || text.size() <= limit)
        return text;
    QString kept = text.left(limit);
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    return kept;
}

/// The day alone; a time becomes midnight, and what follows the time (a "Z") stays.
QString dayOf(const QString& value)
{
    QString day = value.left(kDayLength);
    if (value.size() > kDayLength)
        day += u"T000000"_qs + value.mid(kDateTimeLength);
    return day;
}

/// File systems round times to two seconds: an odd second counts as the one before. The time
/// keeps its form, so that a time in UTC still reads as the same moment as the other side's.
QString evenSeconds(const QString& value)
{
    CDateTime date;
    ParseIsoDateTimeAsIs(&value, date);
    if (!date.IsValid() || date.GetSecond() % 2 == 0)
        return value;
    const bool utc = value.size() > kDateTimeLength && value.at(kDateTimeLength) == u'Z';
    QString text;
    const int written = utc ? FormatUtcDateTime(date.AddSeconds(-1), text, false)
                            : FormatIsoDateTime(date.AddSeconds(-1), text, false);
    return written ? text : value;
}

QString displayName(const QString& masked, const CvSumProp& property)
{
    CvCompoundValue components(CvCompoundValue::kMaxComponents, true, &masked);
    QString text;
    ComposeDisplayText(components, text, property.displayFormat, property.displayFlags);
    return cut(text, property.maximumLength);
}

/// The kind of a number as its parameters tell it: one side's TEL;TYPE=CELL,WORK is the other's
/// TEL;WORK;CELL, so that two namesakes are told apart by their numbers and not paired crosswise.
QString kindOfNumber(const QString& parameters, const CvSumProp& numberTemplate)
{
    QString plain = GetComparableParameters(
        CvProperty(numberTemplate.GetName(), SplitTypeParameters(parameters)));
    RemoveParam(plain, numberTemplate.GetParameters());
    QStringList tokens = plain.toUpper().split(u';', Qt::SkipEmptyParts);
    tokens.sort();
    return tokens.join(u';');
}

/// A structured value with every component that holds only blanks emptied: a phone that writes a
/// field of a name it keeps empty as one space holds no more of the name than a side that leaves
/// the field empty. A semicolon escaped by a backslash belongs to its component.
QString withBlankComponentsEmptied(const QString& value)
{
    QString emptied;
    QString component;
    const auto endComponent = [&emptied, &component] {
        if (!component.trimmed().isEmpty())
            emptied += component;
        component.clear();
    };
    for (qsizetype at = 0; at < value.size(); ++at) {
        const QChar character = value.at(at);
        if (character == u';') {
            endComponent();
            emptied += character;
            continue;
        }
        component += character;
        if (character == u'\\' && at + 1 < value.size())
            component += value.at(++at);
    }
    endComponent();
    return emptied;
}

/// A birthday or an anniversary is its day, in whichever form a side writes it: 1960-02-10,
/// 19600210 or 19600210T000000.
QString dayOfBirthday(const QString& value)
{
    QString day = BasicIsoDateText(value);
    if (day.size() == kDateTimeLength && day.endsWith(u"T000000"_qs))
        day.truncate(kDayLength);
    return day;
}

/// The moment in UTC of an alarm given as its offset from the start ("-PT15M", "-P1D"): its days
/// on the PC's clock, which keeps its time across a change of summer time, and its hours,
/// minutes and seconds in real time, as the PC's calendars set such an alarm. A lead of no days
/// counts from the start's own moment, which may be the second pass of the hour that the clock
/// repeats. Empty when either cannot be read.
QString offsetAlarmInUtc(const QString& offset, const QString& start)
{
    const CvProperty lead(u"TRIGGER"_qs, {}, offset);
    std::int64_t days = 0;
    std::int64_t seconds = 0;
    bool positive = false;
    CDateTime local;
    ParseIsoDateTime(&start, local);
    if (!local.IsValid() || failed(CICalHelper::ParseDuration(&lead, days, seconds, positive)))
        return {};
    const std::int64_t sign = positive ? 1 : -1;
    CDateTime from;
    if (days == 0)
        ParseIsoDateTimeAsUtc(&start, from);
    else
        from = UtcOnSystemClock(local.AddDays(sign * days));
    QString moment;
    if (from.IsValid())
        FormatUtcDateTime(from.AddSeconds(sign * seconds), moment, true);
    return moment;
}

/// An alarm's moment in UTC: its time, or its offset from the start.
QString alarmInSubstance(const QString& value, const QString& start)
{
    const QString time = value.section(u';', 0, 0).trimmed();
    if (!time.contains(u'P'))
        return InstantInUtc(time);
    const QString moment = offsetAlarmInUtc(time, start);
    return moment.isEmpty() ? time : moment;
}

/// A repeat rule with the days of the start on the PC's clock: a device counts the days of the
/// start as it writes it, in UTC, where Sunday at 14:00 can be Monday at 01:00 on the PC. A
/// weekly rule that names no day repeats on the start's; a count is the day of the last
/// occurrence, which a device may give in its place.
QString ruleInSubstance(const QString& rule, const QString& start)
{
    CvRepeat repeat;
    repeat.Parse(rule);
    CDateTime written;
    CDateTime local;
    ParseIsoDateTimeAsIs(&start, written);
    ParseIsoDateTime(&start, local);
    if (written.IsValid() && local.IsValid()) {
        auto& days = repeat.weekdays[0];
        if (repeat.frequency == CvRepeat::kWeekly
            && std::ranges::none_of(days, [](std::uint8_t mark) { return mark != 0; }))
            days[std::size_t(written.GetDayOfWeek())] = 1;
        repeat.FollowStartDay(written, local);
        if (repeat.count > 0 && repeat.endDate.isEmpty()) {
            repeat.endDate = repeat.GetEndDate(FormatLocalDateTimeText(local, true));
            repeat.count = 0;
        }
    }
    QString text;
    repeat.Format(text, nullptr, true);
    return text.isEmpty() ? rule.trimmed().toUpper() : text;
}

/// The days of the exception dates on the PC's clock, sorted: the PC names a whole day where a
/// device names the occurrence's moment in UTC.
QString exceptionDaysInSubstance(const QString& dates)
{
    QStringList days;
    for (const QString& date : dates.split(QRegularExpression(u"[;,]"_qs), Qt::SkipEmptyParts)) {
        const QString text = date.trimmed();
        CDateTime local;
        ParseIsoDateTime(&text, local);
        days << (local.IsValid() ? FormatLocalDateTimeText(local, true).left(kDayLength) : text);
    }
    days.sort();
    days.removeDuplicates();
    return days.join(u';');
}

/// What an alarm, a repeat rule or its exception dates hold, whatever form and zone a side
/// writes them in; `start` is that of the entry that holds it.
QString timingInSubstance(const CvProperty& property, const QString& start)
{
    const QString& name = property.GetName();
    if (IsAlarmProperty(name))
        return alarmInSubstance(property.GetValue(), start);
    if (name == u"RRULE")
        return ruleInSubstance(property.GetValue(), start);
    return exceptionDaysInSubstance(property.GetValue());
}

} // namespace

int CvSumProp::SetValue(const QString& text)
{
    QString value = text;
    ReplaceLineBreaks(value, u' ');
    CvProperty::SetValue(value.trimmed());
    return 1;
}

CvSummary::CvSummary(std::int32_t type)
    : CvData(type)
{}

CvSummary::~CvSummary() = default;

CvSumProp* CvSummary::key(int index) const
{
    return static_cast<CvSumProp*>(GetAt(index));
}

void CvSummary::addKey(std::unique_ptr<CvSumProp> property)
{
    AddProperty(std::move(property));
}

int CvSummary::Build(const CSynchSetup& setup)
{
    Properties().DeleteAll();
    UpdateHash();
    const auto flags = std::uint16_t(setup.GetRunFlags(0));
    switch (GetType()) {
    case kVEvent:
        addKey(limitedKey(u"SUMMARY"_qs, flags, setup.GetMaxSize(kEventSummary)));
        addKey(keyProperty(u"DTSTART"_qs));
        break;
    case kVTodo: {
        addKey(limitedKey(u"SUMMARY"_qs, flags, setup.GetMaxSize(kTodoSummary)));
        auto due = keyProperty(u"DUE"_qs);
        due->date = 1;
        addKey(std::move(due));
        addKey(keyProperty(u"CATEGORIES"_qs));
        break;
    }
    case kVCard: {
        contactMode = 1;
        addKey(structuredKey(u"N"_qs, setup.GetUnsupFlags(0), kDisplayName, flags,
                             setup.GetMaxSize(kContactName)));
        const std::uint32_t detail0 = setup.GetDetailLevel(0);
        const std::uint32_t detail1 = setup.GetDetailLevel(1);
        const bool organisationDropped = (detail0 != 0 && !(detail0 & kDetailOrganisation))
                                         || (detail1 != 0 && !(detail1 & kDetailOrganisation));
        if (!organisationDropped)
            addKey(structuredKey(u"ORG"_qs, kFirstComponentOnly, kDisplayOrganisation));
        if (!numberTemplate)
            numberTemplate = std::make_unique<CvSumProp>(kNumberName, kTemplateParameters);
        numberTemplate->maximumLength = setup.GetMaxSize(kPhoneNumber);
        if (!numbers)
            numbers = std::make_unique<CvPropertyArray>();
        break;
    }
    case kVBookmark:
        for (const QString& name :
             {u"TITLE"_qs, u"URL"_qs, u"X-VOSSA-TYPE"_qs, u"X-VOSSA-PARENTPATH"_qs})
            addKey(keyProperty(name));
        break;
    case kVMemo:
        for (const QString& name : {u"SUBJECT"_qs, u"DATE"_qs, u"FOLDER"_qs})
            addKey(keyProperty(name));
        break;
    case kVNote:
        addKey(limitedKey(u"SUBJECT"_qs, flags, setup.GetMaxSize(kNoteSubject)));
        break;
    default:
        break;
    }
    if (numbers)
        numbers->DeleteAll();
    return 0;
}

int CvSummary::AddValue(const QString& name, const QString& parameters, const QString& value)
{
    if (numberTemplate && name == numberTemplate->GetName()) {
        addNumber(parameters, value);
        return 0;
    }
    for (int index = 0; index < GetCount(); ++index) {
        CvSumProp& property = *key(index);
        if (property.GetNumber() == 0 && property.GetName() == name)
            fill(property, value);
    }
    return 0;
}

void CvSummary::addNumber(const QString& parameters, const QString& value)
{
    auto number = std::make_unique<CvSumProp>(numberTemplate->GetName(), parameters);
    if (!parameters.isEmpty())
        number->SetParameters(kindOfNumber(parameters, *numberTemplate));
    number->SetValue(value);
    // A number compares as far as a phone that keeps only its start holds it.
    QString digits = number->GetValue();
    phone::KeepOnly(digits, phone::kPhoneNumberCharacters);
    digits = cut(digits, numberTemplate->maximumLength);
    phone::KeepOnly(digits, phone::kDialCharacters);
    number->CvProperty::SetValue(digits.toUpper());
    number->SetNumber(1);
    number->UpdateHash();
    numbers->Add(std::move(number));
}

void CvSummary::fill(CvSumProp& property, const QString& value)
{
    const QString before = property.GetValue();
    const QString& name = property.GetName();
    if (property.structured) {
        QString masked;
        MaskComponents(value, masked, property.componentMask);
        property.CvProperty::SetValue(name == u"N" ? displayName(masked, property) : masked);
    } else if (property.date) {
        property.SetValue(dayOf(value));
    } else {
        property.SetValue(value);
        QString text = property.GetValue();
        if (property.maximumLength > 0)
            text = cut(text, property.maximumLength);
        else if (name == u"DATE")
            text = evenSeconds(text);
        else if (name == u"DTSTART")
            text = InstantInUtc(text);
        else if (name == u"URL")
            while (text.endsWith(u'/'))
                text.chop(1);
        property.CvProperty::SetValue(text);
    }
    property.CvProperty::SetValue(property.GetValue().toUpper());
    if (contactMode)
        property.changed = property.GetValue() != before ? 1 : 0;
    property.SetNumber(1);
    property.UpdateHash();
    UpdateHash();
}

int CvSummary::Compare(const CvSummary& other) const
{
    if (GetType() != other.GetType() || GetCount() == 0)
        return kDifferent;
    if (!contactMode)
        return GetHash() == other.GetHash() && sameKeys(other) ? kSame : kDifferent;

    int result = kDifferent;
    const int count = std::min(GetCount(), other.GetCount());
    for (int index = 0; index < count; ++index) {
        const CvSumProp* mine = key(index);
        const CvSumProp* theirs = other.key(index);
        if (!mine->changed && !theirs->changed)
            continue;
        if (mine->GetHash() != theirs->GetHash() || mine->GetValue() != theirs->GetValue())
            return kDifferent;
        result = kPartial;
        break;
    }
    return compareNumbers(other, result);
}

bool CvSummary::sameKeys(const CvSummary& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (int index = 0; index < GetCount(); ++index) {
        const CvSumProp* mine = key(index);
        const CvSumProp* theirs = other.key(index);
        if (mine->GetName() != theirs->GetName() || mine->GetValue() != theirs->GetValue())
            return false;
    }
    return true;
}

bool CvSummary::sharesKey(const CvSummary& other, const QString& name) const
{
    const int count = std::min(GetCount(), other.GetCount());
    for (int index = 0; index < count; ++index) {
        const CvSumProp* mine = key(index);
        const CvSumProp* theirs = other.key(index);
        if (mine->GetName() == name && theirs->GetName() == name)
            return !mine->GetValue().isEmpty() && mine->GetValue() == theirs->GetValue();
    }
    return false;
}

bool CvSummary::agreesButForOneSidesKey(const CvSummary& other, const QString& name) const
{
    if (GetType() != other.GetType() || GetCount() != other.GetCount())
        return false;
    bool heldOnOneSide = false;
    for (int index = 0; index < GetCount(); ++index) {
        const CvSumProp* mine = key(index);
        const CvSumProp* theirs = other.key(index);
        if (mine->GetName() != theirs->GetName())
            return false;
        if (mine->GetName() == name)
            heldOnOneSide = mine->GetValue().isEmpty() != theirs->GetValue().isEmpty();
        else if (mine->GetValue() != theirs->GetValue())
            return false;
    }
    return heldOnOneSide;
}

/// Names that agree are the same contact when a number agrees too, or when one side has none.
int CvSummary::compareNumbers(const CvSummary& other, int sofar) const
{
    if (numberTemplate && other.numberTemplate && numbers && other.numbers) {
        if (!numbers->IsEmpty() && !other.numbers->IsEmpty()) {
            bool sameKind = false;
            for (const auto& mine : *numbers) {
                for (const auto& theirs : *other.numbers) {
                    if (mine->GetParameters() != theirs->GetParameters())
                        continue;
                    if (mine->GetValue() == theirs->GetValue())
                        return kSame;
                    sameKind = true;
                }
            }
            return sofar == kDifferent || sameKind ? kDifferent : kPartial;
        }
        if (numbers->IsEmpty() != other.numbers->IsEmpty())
            return sofar;
    }
    return sofar == kPartial ? kSame : kDifferent;
}

QString InstantInUtc(const QString& value)
{
    if (value.size() < kDateTimeLength)
        return value;
    CDateTime date;
    ParseIsoDateTimeAsUtc(&value, date);
    QString text;
    if (!date.IsValid() || !FormatUtcDateTime(date, text, false))
        return value;
    return text;
}

QString ParametersInOneForm(const QString& parameters)
{
    QStringList tokens = SplitTypeParameters(parameters).toUpper().split(u';', Qt::SkipEmptyParts);
    tokens.sort();
    tokens.removeDuplicates();
    return tokens.join(u';');
}

QString KindInOneForm(const CvProperty& property)
{
    const QString split = ParametersInOneForm(GetComparableParameters(property));
    return GetComparableParameters(CvProperty(property.GetName(), split));
}

int PropertyEquals(const CvProperty& a, const CvProperty& b)
{
    if (a.GetName() != b.GetName())
        return 0;
    const QString first = StripTransferParameters(a);
    const QString second = StripTransferParameters(b);
    // A phone may write TEL;TYPE=CELL for the PC's TEL;CELL: the same property.
    return first == second || ParametersInOneForm(first) == ParametersInOneForm(second) ? 1 : 0;
}

QString ValueInSubstance(const CvProperty& property)
{
    static const QStringList kStructured = {u"N"_qs, u"ADR"_qs, u"ORG"_qs};
    QString value = property.GetValue();
    if (property.GetParameters().contains(u"BASE64"_qs, Qt::CaseInsensitive)) {
        value.removeIf([](QChar character) { return character.isSpace(); });
        return value;
    }
    if (property.GetName() == u"BDAY" || property.GetName() == u"X-ANNIVERSARY")
        return dayOfBirthday(value);
    // A line break is one, whether a side ends its lines with CR LF or with LF alone.
    value.replace(u"\r\n"_qs, u"\n"_qs);
    // Phones and mail programs keep a text without the blanks and line ends at its ends, or
    // close its last line with one.
    if (property.GetName() == u"BODY")
        return value.trimmed();
    if (!kStructured.contains(property.GetName()))
        return value;
    value = withBlankComponentsEmptied(value);
    while (value.endsWith(u';') && !value.endsWith(u"\\;"_qs))
        value.chop(1);
    return value;
}

bool HoldsNothing(const CvProperty& property)
{
    return ValueInSubstance(property).isEmpty();
}

QString ValueInSubstance(const CvProperty& property, const QString& start)
{
    return IsAlarmOrRepeat(property.GetName()) ? timingInSubstance(property, start)
                                               : ValueInSubstance(property);
}

bool IsAlarmOrRepeat(const QString& name)
{
    return IsAlarmProperty(name) || IsRepeatProperty(name);
}

bool IsZoneLine(const QString& name)
{
    return name == u"TZ" || name == u"DAYLIGHT";
}

QString StartOf(const CvPropertyArray& list)
{
    for (int index = 0; index < list.GetSize(); ++index) {
        if (list.GetAt(index)->GetName() == u"DTSTART")
            return list.GetAt(index)->GetValue();
    }
    return {};
}

bool SameInSubstance(const CvProperty& a, const CvProperty& b)
{
    return PropertyEquals(a, b) != 0 && ValueInSubstance(a) == ValueInSubstance(b);
}

bool IsSameMailDate(const QString& a, const QString& b)
{
    const QString first = InstantInUtc(a);
    const QString second = InstantInUtc(b);
    if (first == second)
        return true;
    if (first.size() < kDateTimeLength || second.size() < kDateTimeLength
        || first.left(kUpToTheMinute) != second.left(kUpToTheMinute))
        return false;
    const auto onTheMinute = [](const QString& instant) {
        return instant.mid(kUpToTheMinute, kDateTimeLength - kUpToTheMinute) == u"00";
    };
    return onTheMinute(first) || onTheMinute(second);
}

void RemoveAny(QString& text, const QString& characters)
{
    text.removeIf([&characters](QChar character) { return characters.contains(character); });
}

int MaskComponents(const QString& components, QString& out, std::uint16_t mask)
{
    const CvCompoundValue parsed(CvCompoundValue::kMaxComponents, true, &components);
    CvCompoundValue kept(CvCompoundValue::kMaxComponents, true);
    bool anyKept = false;
    for (int index = 0; index < CvCompoundValue::kMaxComponents; ++index) {
        QString text;
        if (!parsed.GetComponent(index, text) || (mask & (1u << index)))
            continue;
        ReplaceLineBreaks(text, u' ');
        kept.SetComponent(index, text.trimmed());
        anyKept = true;
    }
    out.clear();
    kept.Join(out, false);
    return anyKept ? 1 : 0;
}

int GetWorkHome(const CvProperty& property)
{
    const QStringList elements = property.GetParameters().split(u';');
    if (elements.contains(u"WORK"_qs))
        return 1;
    if (elements.contains(u"HOME"_qs))
        return 2;
    return 0;
}

} // namespace synch
