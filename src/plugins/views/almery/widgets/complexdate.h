#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QWidget>

class CCalendarSelector;
class CCustomEditableCombo;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

/// A one-line field for a date and a time: a read-only date with a button that opens the month
/// selector, and an editable list of the times of day in half-hour steps.
class CComplexDate : public QWidget
{
    Q_OBJECT

public:
    explicit CComplexDate(QWidget* parent = nullptr);

    void setDate(QDate date);
    /// Null until set or chosen, although the field shows today.
    QDate date() const { return m_date; }
    /// Shows the time exactly and selects the half hour it falls in.
    void setTime(QTime time);
    /// Invalid when the text is no time.
    QTime time() const;
    QDateTime dateTime() const;
    void setDateTime(const QDateTime& dateTime);
    void setDateVisible(bool visible);
    void setTimeVisible(bool visible);
    void setDefaultTime(QTime time) { m_defaultTime = time; }
    QTime defaultTime() const { return m_defaultTime; }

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
    void buildDateFrame();
    void buildTimeList();
    void setOnset(bool open);
    void showDate(QDate date);

    CCalendarSelector* m_selector = nullptr;
    QDate m_date;
    QTime m_defaultTime;
    QPushButton* m_chooser = nullptr;
    CCustomEditableCombo* m_timeList = nullptr;
    QLineEdit* m_edit = nullptr;
    QFrame* m_dateFrame = nullptr;
    QLabel* m_separator = nullptr;
};
