#include "harvane/widgets/timevalidator.h"

namespace harvane {
namespace {

// The places of "hh:mm" behind the input mask "00:00".
constexpr int kHourTens = 0;
constexpr int kHourUnits = 1;
constexpr int kMinuteTens = 3;
constexpr int kMinuteUnits = 4;
constexpr int kTextLength = 5;
constexpr int kLastHour = 23;
/// A first minute digit of 6 is still typed toward "06"; 60 itself is no time.
constexpr int kMinuteSixty = 60;

void fillBlanks(QString& text)
{
    for (const int place : {kHourTens, kHourUnits, kMinuteTens, kMinuteUnits}) {
        if (text.at(place) == u' ')
            text[place] = u'0';
    }
}

int twoDigits(const QString& text, int place)
{
    bool isNumber = false;
    const int value = text.mid(place, 2).toInt(&isNumber);
    return isNumber ? value : -1;
}

} // namespace

QValidator::State TimeValidator::validate(QString& text, int& position) const
{
    if (text.size() != kTextLength)
        return Invalid;
    fillBlanks(text);
    if (position == kHourTens)
        return Intermediate;
    const int hour = twoDigits(text, kHourTens);
    if (hour < 0 || hour > kLastHour)
        return Invalid;
    if (position == kHourUnits)
        return Intermediate;
    const int minute = twoDigits(text, kMinuteTens);
    if (minute < 0 || minute > kMinuteSixty || (minute == kMinuteSixty && position != kMinuteUnits))
        return Invalid;
    if (position == kMinuteUnits) {
        // A first minute digit above 5 is taken as the second: 6 becomes "06".
        if (text.at(kMinuteTens) > u'5') {
            text[kMinuteUnits] = text.at(kMinuteTens);
            text[kMinuteTens] = u'0';
            ++position;
        }
        return Intermediate;
    }
    return Acceptable;
}

} // namespace harvane
