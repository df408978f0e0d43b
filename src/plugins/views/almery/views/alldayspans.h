#pragma once

#include "almery/model/defaultcalendaritem.h"

#include <QSet>

/// How the month and week views draw all-day entries over a row of day cells: one box from the
/// first day of the entry in the row, as wide as the days it covers there. A recurring entry is
/// spanned from the occurrence it stands for.
class CAllDaySpans
{
public:
    /// The number of cells from `column` that the box covers in row `row`, `columns` wide; 0 when
    /// the entry is not drawn in this cell. Call it for the days of a row in the order of the
    /// layout direction.
    int spanAt(const CDefaultCalendarItem& entry, QDate day, int column, int row, int columns);
    /// Forgets the entries drawn so far.
    void clear() { m_placed.clear(); }

private:
    QSet<std::pair<QString, int>> m_placed;
};
