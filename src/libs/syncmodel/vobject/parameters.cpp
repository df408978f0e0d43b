/*
 * Reads and edits the ";"-separated parameter text of a property, and classifies properties by it
 * or by their name. Lookups work as if list and item both stood between semicolons, so only whole
 * tokens match; ASCII texts are searched in place, others through wrapped copies. Stripping,
 * copying and renumbering are built on RemoveParam and AddParameter. Of the functions that take a
 * property, only SetPositionIndex writes to it.
 */
#include "syncmodel/vobject/parameters.h"

#include "syncmodel/vobject/property.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <array>

namespace syncmodel {

namespace {

// StripTransferParameters removes each as a whole token, so "BASE64" leaves "ENCODING=BASE64"
// alone and both forms need an entry. "1" goes too, because a first position may be written or
// left out; VALUE=BINARY2 is not listed and stays.
constexpr std::array kTransferTokens = {u"1",
                                        u"ENCODING=QUOTED-PRINTABLE",
                                        u"QUOTED-PRINTABLE",
                                        u"ENCODING=BASE64",
                                        u"BASE64",
                                        u"ENCODING=8BIT",
                                        u"CHARSET=UTF-7",
                                        u"CHARSET=UTF-8"};
constexpr std::array kNeutralTokens = {
    u"INTERNET",         u"VOICE",     u"PREF",       u"TYPE=X-VELOSOUND", u"TYPE=WAVE",
    u"VALUE=CONTENT-ID", u"TYPE=JPEG", u"TYPE=.JPEG", u"TYPE=png",         u"TYPE=.png"};
// CopyEncodingParameters looks these up in exactly this letter case, so a source with
// "encoding=base64" passes nothing on.
constexpr std::array kEncodingTokens = {u"QUOTED-PRINTABLE", u"ENCODING=QUOTED-PRINTABLE",
                                        u"BASE64",           u"ENCODING=BASE64",
                                        u"VALUE=BINARY2",    u"CHARSET=UTF-7",
                                        u"CHARSET=UTF-8"};

struct TelToken
{
    const char16_t* token;
    std::int16_t type;
};
// The order decides when several kinds are named: "CELL;FAX" gives kTelFax, since that row is
// tested first. The semicolons belong to the tokens, so the text searched has to be wrapped as
// well.
constexpr std::array<TelToken, 6> kTelTokens = {{{u";FAX;", kTelFax},
                                                 {u";CELL;", kTelCell},
                                                 {u";PAGER;", kTelPager},
                                                 {u";ISDN;", kTelIsdn},
                                                 {u";VIDEO;", kTelVideo},
                                                 {u";CAR;", kTelCar}}};
constexpr std::array kDataTokens = {u";MSG;", u";BBS;", u";MODEM;"};

/// The decimal number the token begins with; 0 when it begins with none.
std::uint32_t leadingNumber(QStringView token)
{
    std::uint32_t number = 0;
    for (QChar c : token) {
        // isDigit also accepts digits of other scripts; the second test leaves only 0 to 9, for
        // which the subtraction below holds.
        if (!c.isDigit() || c.unicode() > u'9')
            break;
        number = number * 10 + std::uint32_t(c.unicode() - u'0');
        // Stops at the cap before the 32-bit number can wrap, however many digits follow: "70000"
        // reads as 65535.
        if (number > 0xFFFF)
            return 0xFFFF;
    }
    return number;
}

bool isAscii(QStringView text)
{
    return std::ranges::all_of(text, [](QChar c) { return c.unicode() < 0x80; });
}

char16_t upperAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

/// The character at `index` of `WrapParams(list)`.
char16_t wrappedAt(QStringView list, qsizetype index)
{
    return index == 0 || index == list.size() + 1 ? u';' : list[index - 1].unicode();
}

/// `FindParam` of ASCII texts, whose upper case is that of their letters a to z alone: the same
/// position, found without building the wrapped and upper-cased copies.
qsizetype findAsciiParam(QStringView list, QStringView item)
{
    // Negative for an item longer than the list, so the loop then never runs; otherwise it keeps
    // the closing index within the wrapped list. For "HOME;FAX" and "fax" it is 5, where
    // semicolons at wrapped positions 5 and 9 frame the match, and 5 is returned.
    const qsizetype last = list.size() - item.size();
    for (qsizetype at = 0; at <= last; ++at) {
        if (wrappedAt(list, at) != u';' || wrappedAt(list, at + item.size() + 1) != u';')
            continue;
        qsizetype matched = 0;
        while (matched < item.size()
               && upperAscii(wrappedAt(list, at + 1 + matched))
                      == upperAscii(item[matched].unicode()))
            ++matched;
        if (matched == item.size())
            return at;
    }
    return -1;
}

/// Removes the ";" at both ends; a null list becomes an empty one, as a copy of a part would.
void trimSeparators(QString& list)
{
    qsizetype first = 0;
    qsizetype last = list.size();
    while (first < last && list.at(first) == u';')
        ++first;
    while (last > first && list.at(last - 1) == u';')
        --last;
    // Cutting the end first keeps `first` valid; removing the front first would shift the
    // characters that `last` counts.
    if (last < list.size())
        list.truncate(last);
    if (first > 0)
        list.remove(0, first);
    if (list.isNull())
        list = QString(u""_qs);
}

/// `RemoveParam` through the wrapped copy: for texts beyond ASCII, whose upper case may differ
/// in length from the text.
void removeParamByCopy(QString& list, const QString& item)
{
    QString wrapped = WrapParams(list);
    const int at = FindParam(list, item);
    if (at >= 0)
        wrapped.remove(at, item.size() + 1);
    trimSeparators(wrapped);
    list = wrapped;
}

} // namespace

QString WrapParams(const QString& text)
{
    return u';' + text + u';';
}

int FindParam(const QString& list, const QString& item)
{
    if (isAscii(list) && isAscii(item))
        return int(findAsciiParam(list, item));
    return int(WrapParams(list).toUpper().indexOf(WrapParams(item).toUpper()));
}

void RemoveParam(QString& list, const QString& item)
{
    if (!isAscii(list) || !isAscii(item)) {
        removeParamByCopy(list, item);
        return;
    }
    const qsizetype at = findAsciiParam(list, item);
    if (at >= 0) {
        // In the list, the item starts at `at` and the ";" before it, if any, at `at - 1`.
        const qsizetype start = std::max<qsizetype>(at - 1, 0);
        // FAX in "HOME;FAX;CELL" is found at 5, so 4 characters go from position 4 and "HOME;CELL"
        // remains. For a first item, the semicolon after it is left to trimSeparators.
        list.remove(start, at + item.size() - start);
    }
    trimSeparators(list);
}

void AddParameter(QString& list, const QString& item)
{
    if (FindParam(list, item) >= 0)
        return;
    if (!list.isEmpty())
        list += u';';
    list += item;
}

void ReplaceAll(QString& text, const QString& from, const QString& to)
{
    // With an empty search text, QString::replace would insert `to` around every character.
    if (!from.isEmpty())
        text.replace(from, to);
}

void CopyEncodingParameters(QString& target, const QString& source)
{
    const QString wrapped = WrapParams(source);
    for (const char16_t* token : kEncodingTokens) {
        const QString item = QString::fromUtf16(token);
        if (wrapped.contains(WrapParams(item)))
            AddParameter(target, item);
    }
}

QString StripTransferParameters(const CvProperty& property)
{
    QString parameters = property.GetParameters();
    for (const char16_t* token : kTransferTokens)
        RemoveParam(parameters, QString::fromUtf16(token));
    return parameters;
}

QString GetComparableParameters(const CvProperty& property)
{
    QString parameters = StripTransferParameters(property);
    for (const char16_t* token : kNeutralTokens)
        RemoveParam(parameters, QString::fromUtf16(token));
    return parameters;
}

QString SplitTypeParameters(const QString& parameters)
{
    static const QString kTypeName = u"TYPE="_qs;
    QStringList tokens;
    for (const QString& token : parameters.split(u';', Qt::SkipEmptyParts)) {
        if (!token.startsWith(kTypeName, Qt::CaseInsensitive)) {
            tokens << token;
            continue;
        }
        // "TYPE=WORK,FAX;PREF" becomes "WORK;FAX;PREF"; empty parts are dropped, so a bare "TYPE="
        // vanishes.
        for (const QString& type : token.mid(kTypeName.size()).split(u',', Qt::SkipEmptyParts))
            tokens << type;
    }
    return tokens.join(u';');
}

// Yields the whole token, not only its digits, so that RemoveParam can find it again. A "0" or a
// token such as "X2" is passed over.
QString GetPositionParameter(const QString& parameters)
{
    for (QStringView token : QStringView(parameters).split(u';')) {
        if (leadingNumber(token) != 0)
            return token.toString();
    }
    return u"1"_qs;
}

std::int16_t GetPositionIndex(const CvProperty& property)
{
    const std::uint32_t number = leadingNumber(GetPositionParameter(property.GetParameters()));
    // leadingNumber can give up to 65535, which does not fit a signed 16-bit number, so larger
    // indexes end at 32767.
    return number == 0 ? 1 : std::int16_t(std::min<std::uint32_t>(number, 0x7FFF));
}

void SetPositionIndex(CvProperty& property, std::int16_t index)
{
    QString parameters = property.GetParameters();
    // The old token has to go first, or the next read would find it ahead of the new one. "HOME;2"
    // with index 3 becomes "HOME;3"; with index 1 or less it becomes "HOME", as the first position
    // carries no token.
    RemoveParam(parameters, GetPositionParameter(parameters));
    if (index > 1)
        AddParameter(parameters, QString::number(index));
    property.SetParameters(parameters);
}

std::int16_t GetTelType(const QString& parameters)
{
    // Splitting lets "TYPE=CELL,VOICE" match ";CELL;", and wrapping lets the first and last token
    // match. The search respects letter case, so "cell" falls through to kTelVoice.
    const QString wrapped = WrapParams(SplitTypeParameters(parameters));
    for (const TelToken& tel : kTelTokens) {
        if (wrapped.contains(QStringView(tel.token)))
            return tel.type;
    }
    // Reached only when no row above matched: "MODEM;CELL" is kTelCell, "MODEM" alone kTelOther.
    for (const char16_t* token : kDataTokens) {
        if (wrapped.contains(QStringView(token)))
            return kTelOther;
    }
    return kTelVoice;
}

std::int16_t GetLocationType(const QString& parameters)
{
    const QString wrapped = WrapParams(SplitTypeParameters(parameters));
    if (wrapped.contains(u";WORK;"))
        return kLocationWork;
    if (wrapped.contains(u";HOME;"))
        return kLocationHome;
    return kLocationNone;
}

// Cell, pager, video and car numbers count as voice here. A null property and any name other than
// exactly "TEL" give false.
bool IsVoiceTel(const CvProperty* property)
{
    if (!property || property->GetName() != u"TEL")
        return false;
    const std::int16_t type = GetTelType(property->GetParameters());
    return type != kTelOther && type != kTelFax && type != kTelIsdn;
}

bool IsAlarmProperty(const QString& name)
{
    return name == u"AALARM" || name == u"DALARM" || name == u"MALARM" || name == u"PALARM";
}

bool IsRepeatProperty(const QString& name)
{
    return name == u"RRULE" || name == u"EXDATE";
}

bool IsDateTimeProperty(const QString& name, bool withRepeats)
{
    static constexpr std::array kDateNames = {u"DTSTART",   u"DTEND",         u"DUE",
                                              u"COMPLETED", u"LAST-MODIFIED", u"DCREATED"};
    for (const char16_t* dateName : kDateNames) {
        if (name == QStringView(dateName))
            return true;
    }
    return IsAlarmProperty(name) || (withRepeats && IsRepeatProperty(name));
}

} // namespace syncmodel
