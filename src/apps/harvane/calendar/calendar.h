#pragma once

#include "harvane/calendar/calendarui.h"

#include <QDate>
#include <QWidget>

namespace harvane {

/// The calendar pane's box around its month widget, which asks the pane for fresh entries.
class Calendar : public QWidget, public Ui::CalendarUI
{
    Q_OBJECT

public:
    explicit Calendar(QWidget* parent = nullptr);

signals:
    void Sig_read();

public slots:
    void dateChanged();
    void selectionClicked();
    void readAgain();
    void getNewMonth(QDate d);
};

} // namespace harvane
