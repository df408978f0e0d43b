/*
 * Judges a masked hour-and-minute text by the cursor position, which tells the digit just typed,
 * and rewrites text and position where a digit can only be the second of its pair.
 */
#include "almery/widgets/timevalidator.h"

namespace {

constexpr int kMaskLength = 5;
constexpr int kDigitPositions[] = {0, 1, 3, 4};
constexpr int kLargestHour = 23;
constexpr int kLargestMinute = 59;

} // namespace

CTimeValidator::CTimeValidator(QObject* parent)
    : QValidator(parent)
{}

QValidator::State CTimeValidator::validate(QString& input, int& position) const
{
    if (input.size() < kMaskLength)
        return Intermediate;
    for (const int i : kDigitPositions) {
        if (input[i] == u' ')
            input[i] = u'0';
    }
    const int typedAt = position;
    if (typedAt == 0)
        return Intermediate;
    // Typing 7 first gives "70:00" with the cursor at 1; this makes it "07:00" with the cursor at
    // 3, on the minutes.
    if (typedAt == 1 && input[0] > u'2') {
        input[1] = input[0];
        input[0] = u'0';
        position += 2;
    }
    if (input.left(2).toInt() > kLargestHour)
        return Invalid;
    if (typedAt == 1)
        return Intermediate;
    if (typedAt == 4 && input[3] > u'5') {
        input[4] = input[3];
        input[3] = u'0';
        position += 1;
    }
    if (input.mid(3, 2).toInt() > kLargestMinute)
        return Invalid;
    return typedAt == 4 ? Intermediate : Acceptable;
}
