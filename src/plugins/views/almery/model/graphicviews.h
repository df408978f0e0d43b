#pragma once

#include <QMetaType>

/// The kinds of calendar view. The two mini months are views of one class, whose own type is 0.
enum GraphicViews {
    ListView = 0,
    MonthView = 1,
    WeekView = 2,
    DayView = 3,
    /// The mini month of the navigation pane.
    MiniMonthView = 4,
    /// The calendar of the pop-up date selector.
    SelectorMonthView = 5
};

Q_DECLARE_METATYPE(GraphicViews)
