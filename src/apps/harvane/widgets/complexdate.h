#pragma once

#include "harvane/widgets/complexdateui.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QWidget>

class QLineEdit;

namespace harvane {

class CalendarSelector;

/// The launcher's date-and-time field: a date line with a month pop-up and an editable list of
/// the day's half hours. `selectedDate` stays null until a date is chosen or set.
class ComplexDate : public QWidget, public Ui::ComplexDateUI
{
    Q_OBJECT

public:
    explicit ComplexDate(QWidget* parent = nullptr);
    ~ComplexDate() override;

    void setDate(QDate d);
    void setTime(QTime t);
    /// The time list's text as "hh:mm"; null when it is not a time.
    QTime time() const;
    /// `selectedDate` and `time()`, in local time.
    QDateTime dateTime() const;

    CalendarSelector* popup() const { return m_popup; }

    QDate selectedDate;
    /// A time kept for the field's owner: 08:00 after construction.
    QTime previousTime;

signals:
    void Sig_dateChanged(QDate d);
    void Sig_timeChanged(QTime t);

public slots:
    void showCalendar();
    void hideCalendar(QDate d);
    void doTimeSelected();
    void doEdited();
    void doSigOut();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fillTimes();
    void setOnset(bool on);
    void connectLineEdit(QLineEdit* edit);

    CalendarSelector* m_popup = nullptr;
};

} // namespace harvane
