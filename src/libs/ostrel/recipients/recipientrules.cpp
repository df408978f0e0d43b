#include "ostrel/recipients/recipientrules.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/rtlhelper.h"

#include <algorithm>
#include <array>

namespace ostrel {

namespace {

constexpr char16_t kSpace = u' ';
constexpr char16_t kSeparator = u';';

constexpr std::array kDirectionMarks{mark::kZeroWidthJoiner, mark::kRightToLeft,
                                     mark::kLeftToRightEmbedding, mark::kPopDirectional,
                                     mark::kLeftToRightOverride};

const QString kPhoneCharacters = QStringLiteral("0123456789#+pw* -()");

/// The highest code that an e-mail address may hold.
constexpr char16_t kLastEmailCode = 128;

struct CodeRange
{
    char16_t first;
    char16_t last;
};

/// Hebrew, Arabic, and their presentation forms.
constexpr std::array kRightToLeftRanges{CodeRange{0x0590, 0x05FF}, CodeRange{0x0600, 0x06FF},
                                        CodeRange{0xFB1D, 0xFB4F}, CodeRange{0xFB50, 0xFDFF},
                                        CodeRange{0xFE70, 0xFEFE}};

bool isDirectionMark(QChar character)
{
    return std::find(kDirectionMarks.begin(), kDirectionMarks.end(), character.unicode())
           != kDirectionMarks.end();
}

QString withoutDirectionMarks(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar character : text)
        if (!isDirectionMark(character))
            result.append(character);
    return result;
}

QString trimmed(QString text)
{
    return TrimSpaces(text);
}

bool holdsRightToLeftScript(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar character) {
        return std::any_of(
            kRightToLeftRanges.begin(), kRightToLeftRanges.end(), [&](const CodeRange& range) {
                return character.unicode() >= range.first && character.unicode() <= range.last;
            });
    });
}

/// The address of one segment of a row: between its last "<" and ">", or the segment itself.
QString segmentAddress(QStringView segment)
{
    const qsizetype open = segment.lastIndexOf(u'<');
    const qsizetype close = segment.lastIndexOf(u'>');
    if (open >= 0 && close >= 0 && open < close)
        return segment.mid(open + 1, close - open - 1).toString();
    return segment.toString();
}

} // namespace

bool IsRightToLeftUI()
{
    return CRTLHelper::IsRTL(CResHandler::instance().GetLanguageCode()) != 0;
}

QString TrimSpaces(QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == kSpace)
        ++first;
    while (last > first && text[last - 1] == kSpace)
        --last;
    text = text.mid(first, last - first);
    return text;
}

QString SwapNameOrder(const QString& entry)
{
    const NameAndAddress parts = CRecipientRules::GetNameAndAddress(entry);
    const qsizetype space = parts.name.indexOf(kSpace);
    const QString first = trimmed(space < 0 ? parts.name : parts.name.left(space));
    const QString rest = space < 0 ? QString() : trimmed(parts.name.mid(space + 1));
    QString result = !rest.isEmpty() && !first.isEmpty() ? rest + kSpace + first : rest + first;
    if (!parts.address.isEmpty())
        result += QStringLiteral(" <") + parts.address + u'>';
    return result;
}

int InsertCharAt(QString& text, int capacity, int position, char16_t character)
{
    if (position >= 0 && position < text.size() && text[position] == character)
        return int(text.size()) + 1;
    if (text.size() + 2 > capacity || position < 0 || position > text.size())
        return 0;
    text.insert(position, QChar(character));
    return int(text.size()) + 1;
}

QString MarkAddressesLeftToRight(const QString& text, int capacity)
{
    QString result = text.left(std::max(capacity - 1, 0));
    for (qsizetype index = 0; index < result.size(); ++index) {
        if (result[index] == u'<') {
            InsertCharAt(result, capacity, int(index + 1), mark::kLeftToRightOverride);
        } else if (result[index] == u'>') {
            if (index == 0 || result[index - 1] != mark::kPopDirectional) {
                if (InsertCharAt(result, capacity, int(index), mark::kPopDirectional) != 0)
                    ++index;
            }
        }
    }
    return result;
}

QString AddDirectionMarks(const QString& text, int capacity, bool rightToLeft)
{
    if (!rightToLeft)
        return text;
    if (!holdsRightToLeftScript(text))
        return (QChar(mark::kLeftToRightEmbedding) + text).left(std::max(capacity - 1, 0));

    QString result;
    result.reserve(text.size() + 8);
    for (const QChar character : text) {
        if (character == u'<')
            result.append(QChar(mark::kLeftToRightOverride));
        if (character == kSeparator)
            result.append(QChar(mark::kRightToLeft));
        result.append(character);
        if (character == u'>')
            result.append(QChar(mark::kPopDirectional));
        if (character == kSeparator)
            result.append(QChar(mark::kZeroWidthJoiner));
    }
    return result.left(std::max(capacity - 1, 0));
}

QString CRecipientRules::CreateContactString(const QString& name, const QString& address)
{
    QString safeName = name;
    QString safeAddress = address;
    safeName.replace(kSeparator, kSpace);
    safeAddress.replace(kSeparator, kSpace);
    if (IsRightToLeftUI())
        safeAddress =
            QChar(mark::kLeftToRightOverride) + safeAddress + QChar(mark::kPopDirectional);
    return safeName + QStringLiteral(" <") + safeAddress + u'>';
}

NameAndAddress CRecipientRules::GetNameAndAddress(const QString& entry)
{
    QString working = entry;
    RemoveUnicodeControlCharacters(working);
    TrimSpaces(working);

    NameAndAddress result;
    if (!working.isEmpty() && working.back() == u'>') {
        const qsizetype open = working.lastIndexOf(u'<');
        if (open < 0) {
            result.name = working;
        } else {
            result.name = working.left(open);
            result.address = working.mid(open + 1, working.size() - open - 2);
        }
    } else if (IsValidPhoneNumber(entry) || IsValidEmailAddress(entry)) {
        result.address = entry;
    } else {
        result.name = entry;
    }
    TrimSpaces(result.name);
    TrimSpaces(result.address);
    return result;
}

int CRecipientRules::IsValidPhoneNumber(const QString& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar character) { return kPhoneCharacters.contains(character); })
               ? 1
               : 0;
}

int CRecipientRules::IsValidEmailAddress(const QString& text)
{
    if (text.count(u'@') != 1)
        return 0;
    const qsizetype at = text.indexOf(u'@');
    const QStringView local = QStringView(text).left(at);
    const QStringView domain = QStringView(text).mid(at + 1);
    if (local.isEmpty() || domain.isEmpty())
        return 0;
    const qsizetype domainDot = domain.indexOf(u'.');
    if (domainDot <= 0 || domainDot == domain.size() - 1)
        return 0;
    if (std::any_of(text.begin(), text.end(),
                    [](QChar character) { return character.unicode() > kLastEmailCode; }))
        return 0;
    const qsizetype firstDot = text.indexOf(u'.');
    if (firstDot >= 0 && firstDot + 1 < text.size() && text[firstDot + 1] == u'.')
        return 0;
    return text.contains(QStringLiteral(".@")) ? 0 : 1;
}

void CRecipientRules::RemoveUnicodeControlCharacters(QString& text)
{
    if (IsRightToLeftUI())
        text = withoutDirectionMarks(text);
}

int CRecipientRules::IsSearchedName(const QString& typed, const QString& candidate)
{
    if (candidate.size() < typed.size())
        return 0;
    return QStringView(candidate).left(typed.size()).compare(typed, Qt::CaseInsensitive) == 0 ? 1
                                                                                              : 0;
}

int CRecipientRules::IsSearchedName(const QString& typed, const QString& first,
                                    const QString& second)
{
    return IsSearchedName(typed, first) || IsSearchedName(typed, second) ? 1 : 0;
}

std::optional<CaretRecipient> CRecipientRules::ExtractName(const QString& text, int caret)
{
    if (text.isEmpty())
        return std::nullopt;
    const int length = int(text.size());
    const int position = std::clamp(caret, 0, length);

    int start = 0;
    for (int index = position - 1; index >= 1; --index) {
        if (text[index] == kSeparator) {
            start = index + 1;
            break;
        }
    }
    while (start < length && text[start] == kSpace)
        ++start;
    qsizetype end = text.indexOf(kSeparator, position);
    if (end < 0)
        end = length;
    if (start >= end)
        return std::nullopt;
    return CaretRecipient{text.mid(start, end - start), start, int(end)};
}

QString CRecipientRules::AddressList(const QString& text)
{
    QString row = text;
    RemoveUnicodeControlCharacters(row);
    QString result;
    qsizetype segmentStart = 0;
    while (segmentStart <= row.size()) {
        qsizetype segmentEnd = row.indexOf(kSeparator, segmentStart);
        if (segmentEnd < 0)
            segmentEnd = row.size();
        qsizetype first = segmentStart;
        while (first < segmentEnd && row[first] == kSpace)
            ++first;
        if (first < segmentEnd)
            result += segmentAddress(QStringView(row).mid(first, segmentEnd - first)) + kSeparator;
        segmentStart = segmentEnd + 1;
    }
    TrimSpaces(result);
    while (result.endsWith(kSeparator)) {
        result.chop(1);
        TrimSpaces(result);
    }
    return result;
}

std::vector<RecipientLocation> CRecipientRules::GetContacts(const QString& text)
{
    const bool removeMarks = IsRightToLeftUI();
    int first = 0;
    int last = int(text.size());
    while (first < last && text[first] == kSpace)
        ++first;
    while (last > first && text[last - 1] == kSpace)
        --last;

    std::vector<RecipientLocation> locations;
    if (first == last)
        return locations;
    RecipientLocation current{{}, first, first};
    for (int index = first; index < last; ++index) {
        const QChar character = text[index];
        if (character == kSeparator) {
            current.iEnd = index;
            locations.push_back(current);
            current = RecipientLocation{{}, index + 1, index + 1};
        } else if (!removeMarks || !isDirectionMark(character)) {
            current.strText.append(character);
        }
    }
    if (current.iStart < last || text[last - 1] != kSeparator) {
        current.iEnd = last;
        locations.push_back(current);
    }
    return locations;
}

} // namespace ostrel
