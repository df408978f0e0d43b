#pragma once

#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/property.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace syncmodel {
class CSynchSetup;
}

namespace synch {

/// One key property of a summary: how an entry's value is normalised into it. Its number word is
/// 0 while it waits for a value and 1 once it has one.
class CvSumProp : public syncmodel::CvProperty
{
public:
    using CvProperty::CvProperty;

    /// The text with each CR LF turned into a space, trimmed. Answers 1.
    int SetValue(const QString& text);

    /// Contact summaries: the value differs from what the property held before.
    std::int32_t changed = 0;
    /// The value is made of ";"-separated components.
    std::int32_t structured = 0;
    /// Bit i set: component i is left out.
    std::uint16_t componentMask = 0;
    /// How the components are ordered and joined for display (1 a name, 2 an organisation).
    std::uint16_t displayFormat = 0;
    std::uint16_t displayFlags = 0;
    /// Characters kept; 0 for any number.
    std::int32_t maximumLength = 0;
    /// Only the day counts.
    std::int32_t date = 0;
};

/// The key properties by which the entries of the two sides are compared, normalised, with the
/// phone numbers of a contact beside them.
class CvSummary : public syncmodel::CvData
{
public:
    static constexpr int kDifferent = 0;
    static constexpr int kPartial = 1;
    static constexpr int kSame = 2;

    explicit CvSummary(std::int32_t type = 0);
    ~CvSummary() override;

    /// Empties the summary and puts in the key properties of its type. Answers 0.
    int Build(const syncmodel::CSynchSetup& setup);
    /// Offers one property of the entry. Answers 0.
    int AddValue(const QString& name, const QString& parameters, const QString& value);
    /// kDifferent, kPartial or kSame.
    int Compare(const CvSummary& other) const;
    /// Whether every key holds the same value as the other's; hashes alone only tell keys apart.
    bool sameKeys(const CvSummary& other) const;
    /// Whether the key of that name holds a value, and the same value as the other's.
    bool sharesKey(const CvSummary& other, const QString& name) const;
    /// Whether every key but the one of that name holds the same value as the other's, and
    /// that one holds a value on one side only.
    bool agreesButForOneSidesKey(const CvSummary& other, const QString& name) const;

    bool isContact() const { return contactMode != 0; }
    const syncmodel::CvPropertyArray* numberList() const { return numbers.get(); }

    std::int32_t contactMode = 0;
    std::unique_ptr<CvSumProp> numberTemplate;
    std::unique_ptr<syncmodel::CvPropertyArray> numbers;

private:
    CvSumProp* key(int index) const;
    void addKey(std::unique_ptr<CvSumProp> property);
    void addNumber(const QString& parameters, const QString& value);
    void fill(CvSumProp& property, const QString& value);
    int compareNumbers(const CvSummary& other, int sofar) const;
};

/// A time as the instant in UTC, so that the same moment reads alike whether a side gives it in UTC
/// or in local time; a day, or a text that is no time, stays as it is.
QString InstantInUtc(const QString& value);
/// The parameters with each "TYPE=" list as its bare tokens, in capitals and in order: the one
/// form of TEL;TYPE=CELL,VOICE and TEL;voice;cell.
QString ParametersInOneForm(const QString& parameters);
/// The parameters that tell a property's values apart, in one form whichever a side writes, so
/// that TEL;TYPE=CELL,VOICE and TEL;cell name one number, and TEL;VOICE and TEL another.
QString KindInOneForm(const syncmodel::CvProperty& property);
/// 1 when the names are equal and so are the parameters without their transfer tokens, a
/// "TYPE=" list and its bare tokens, in any case and order, alike.
int PropertyEquals(const syncmodel::CvProperty& a, const syncmodel::CvProperty& b);
/// The value as it tells its content: a structured N, ADR or ORG value without the empty
/// components that it may end with, as one side writes "Doe;Jane;;;" for the other's "Doe;Jane",
/// Base64 without the breaks of its lines, a birthday as its day, and a body without the white
/// space at its ends.
QString ValueInSubstance(const syncmodel::CvProperty& property);
/// Whether the line holds no value in substance, as an empty text, a name of empty components or
/// a body of blanks: it says no more than a record without it.
bool HoldsNothing(const syncmodel::CvProperty& property);
/// The value in substance where an alarm is its moment in UTC, a repeat rule its marks on the
/// PC's clock with a count as the day of its last occurrence, and exception dates their days on
/// the PC's clock, whatever form and zone a side writes them in; `start` is that of the entry
/// that holds the property.
QString ValueInSubstance(const syncmodel::CvProperty& property, const QString& start);
/// An alarm, a repeat rule or its exception dates.
bool IsAlarmOrRepeat(const QString& name);
/// A TZ or DAYLIGHT line: the zone whose clock the entry's times follow, not a field of its own.
/// The times themselves are on the PC's clock or in UTC whatever zone the lines name, so two
/// entries whose times name the same moments hold the same whatever zone lines carry them, and one
/// whose moments moved changed whatever its zone lines say: a zone line never differs, changes or
/// is removed of its own.
bool IsZoneLine(const QString& name);
/// The value of the list's DTSTART, or an empty text.
QString StartOf(const syncmodel::CvPropertyArray& list);
/// Whether the two are the same property with the same value in substance, whatever the form in
/// which each side writes them.
bool SameInSubstance(const syncmodel::CvProperty& a, const syncmodel::CvProperty& b);
/// Whether two dates of one mail are the same moment as two stores keep it: the same instant, or
/// the same minute where one store keeps no seconds and gives the minute whole.
bool IsSameMailDate(const QString& a, const QString& b);
/// Removes every character in `characters`.
void RemoveAny(QString& text, const QString& characters);
/// The components whose bit is clear in `mask`, each with its line breaks turned into spaces and
/// trimmed, joined by ";" with the places of the others kept empty: 1 when one was kept.
int MaskComponents(const QString& components, QString& out, std::uint16_t mask);
/// 1 for a WORK parameter, 2 for HOME, 0 for neither.
int GetWorkHome(const syncmodel::CvProperty& property);

} // namespace synch
