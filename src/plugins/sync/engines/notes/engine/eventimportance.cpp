#include "eventimportance.h"

namespace notesengine {

namespace {

constexpr int kHighestHigh = 4;
constexpr int kNormalPriority = 5;
constexpr int kLowestLow = 9;

} // namespace

QString EventImportanceOf(const QString& priority)
{
    bool number = false;
    const int value = priority.trimmed().toInt(&number);
    if (!number || value < 1 || value > kLowestLow || value == kNormalPriority)
        return u"2"_qs;
    return value <= kHighestHigh ? u"1"_qs : u"3"_qs;
}

QString EventPriorityOf(const QString& importance)
{
    if (importance.startsWith(u'1'))
        return u"1"_qs;
    if (importance.startsWith(u'3'))
        return QString::number(kLowestLow);
    return {};
}

} // namespace notesengine
