#include "corbane/filter/textorder.h"

namespace corbane {
namespace {

bool isLetter(QChar character)
{
    return !character.isMark() && !character.isNumber() && !character.isSpace()
           && !character.isPunct() && !character.isSymbol();
}

} // namespace

int TextOrder::compare(QStringView left, QStringView right) const
{
    if (m_hasAlphabet)
        return m_collator.compare(left, right);
    return left.compare(right, Qt::CaseInsensitive);
}

int TextOrder::CompareLetters(QChar left, QChar right) const
{
    return left == right ? 0 : compare(QStringView(&left, 1), QStringView(&right, 1));
}

QChar getFirstLetter(QStringView text)
{
    if (text.isEmpty() || !isLetter(text.front()))
        return kNoLetter;
    return text.front().toUpper();
}

} // namespace corbane
