/*
 * Looks for a character of right-to-left direction and, if there is one, rebuilds the text piece
 * by piece with each number between two marks.
 */
#include "platform/textdirection.h"

#include <QRegularExpression>

#include <algorithm>

namespace platform {

namespace {

constexpr QChar kLeftToRightMark = u'\u200E';

bool holdsRightToLeftScript(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const QChar::Direction direction = c.direction();
        return direction == QChar::DirR || direction == QChar::DirAL;
    });
}

} // namespace

QString withNumbersLeftToRight(const QString& text)
{
    if (!holdsRightToLeftScript(text))
        return text;
    // A sign, then digits with the blanks, brackets, dots, slashes and dashes that numbers carry
    // between their digits.
    static const QRegularExpression number(uR"(\+?\d(?:[\d ()./-]*\d)?)"_qs);
    QString held;
    // Room for the marks of four numbers; more of them only make the string grow.
    held.reserve(text.size() + 8);
    qsizetype from = 0;
    // In a three-letter name followed by " +49 30.", the match runs from 4 to 10 without the dot,
    // since it must end on a digit; from becomes 10, and the dot is copied after the loop.
    for (const QRegularExpressionMatch& match : number.globalMatch(text)) {
        held += QStringView(text).sliced(from, match.capturedStart() - from);
        held += kLeftToRightMark;
        held += match.capturedView();
        held += kLeftToRightMark;
        from = match.capturedEnd();
    }
    held += QStringView(text).sliced(from);
    return held;
}

} // namespace platform
