#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace harvane {

/// A line of the day-actions tip; index -1 marks the bold header.
struct TipLine
{
    int index = 0;
    QString text;
};

/// The owner of a day-actions tip, which gives it the lines of the day under the cursor and the
/// rectangle, in the owner's coordinates, inside which the tip may stay up.
class DayActionsTipParent
{
public:
    virtual void getDayActions(QList<TipLine>* lines, QRect* hotRect) = 0;

protected:
    ~DayActionsTipParent() = default;
};

} // namespace harvane
