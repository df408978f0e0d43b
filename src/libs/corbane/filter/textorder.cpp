/*
 * Compares texts by the collator's rules, or by case-folded text in the C locale, directly or
 * through prepared keys.
 */
#include "corbane/filter/textorder.h"

namespace corbane {
namespace {

bool isLetter(QChar character)
{
    // Defined by exclusion, so a character in none of these categories counts as a letter.
    return !character.isMark() && !character.isNumber() && !character.isSpace()
           && !character.isPunct() && !character.isSymbol();
}

} // namespace

bool TextOrder::Key::operator<(const Key& other) const
{
    // Keys made by one TextOrder are either both collated or both folded.
    if (m_collated && other.m_collated)
        return m_collated->compare(*other.m_collated) < 0;
    return m_folded < other.m_folded;
}

int TextOrder::compare(QStringView left, QStringView right) const
{
    if (m_hasAlphabet)
        return m_collator.compare(left, right);
    return left.compare(right, Qt::CaseInsensitive);
}

int TextOrder::CompareLetters(QChar left, QChar right) const
{
    // Identical characters skip the collator.
    return left == right ? 0 : compare(QStringView(&left, 1), QStringView(&right, 1));
}

TextOrder::Key TextOrder::key(const QString& text) const
{
    Key key;
    if (m_hasAlphabet)
        key.m_collated = m_collator.sortKey(text);
    else
        key.m_folded = text.toCaseFolded();
    return key;
}

QChar getFirstLetter(QStringView text)
{
    if (text.isEmpty() || !isLetter(text.front()))
        return kNoLetter;
    return text.front().toUpper();
}

} // namespace corbane
