/*
 * Judges the whole text at each change: one character above 127 refuses it, and empty text is
 * acceptable.
 */
#include "rostik/editor/7bitvalidator.h"

#include <algorithm>

C7BitValidator::C7BitValidator(QObject* parent)
    : QValidator(parent)
{}

QValidator::State C7BitValidator::validate(QString& input, int& /*pos*/) const
{
    constexpr char16_t kLast7Bit = 127;
    const bool wide =
        std::any_of(input.cbegin(), input.cend(), [](QChar c) { return c.unicode() > kLast7Bit; });
    return wide ? Invalid : Acceptable;
}
