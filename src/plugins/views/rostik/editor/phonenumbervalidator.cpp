/*
 * Strips separators from the input in place, then lets a regular expression judge what is left, so
 * the field itself shows the stripped number.
 */
#include "rostik/editor/phonenumbervalidator.h"

#include <QRegularExpression>

namespace {

constexpr QStringView kSeparators = u" ()-/";

/// Removes the separators and moves the cursor back by those that stood before it.
void removeSeparators(QString& input, int& pos)
{
    int removedBeforeCursor = 0;
    QString kept;
    kept.reserve(input.size());
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (kSeparators.contains(input.at(i))) {
            // With the cursor at 5 in "(555)", two separators stand before it, so it moves to 3.
            if (i < pos)
                ++removedBeforeCursor;
            continue;
        }
        kept.append(input.at(i));
    }
    input = kept;
    pos = std::clamp(pos - removedBeforeCursor, 0, int(input.size()));
}

} // namespace

CPhoneNumberValidator::CPhoneNumberValidator(QObject* parent)
    : QValidator(parent)
    , m_number(QRegularExpression(QStringLiteral("\\+?[0-9#pw*]+")))
{}

QValidator::State CPhoneNumberValidator::validate(QString& input, int& pos) const
{
    removeSeparators(input, pos);
    // The expression must match the whole text; empty input is Intermediate.
    return m_number.validate(input, pos);
}
