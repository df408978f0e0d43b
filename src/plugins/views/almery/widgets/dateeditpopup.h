#pragma once

#include <QDate>
#include <QFrame>

class CCalendarSelector;
class CSystemDateTime;
class QLabel;
class QLineEdit;
class QPushButton;

/// A read-only date field, a text and a button that opens a month selector below it.
class CDateEditPopup : public QFrame
{
    Q_OBJECT

public:
    explicit CDateEditPopup(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    /// An equal date changes nothing and announces nothing.
    void setDate(QDate date);
    QDate date() const { return m_date; }
    /// Shows dates without their year.
    void setYearHidden(bool hidden);

signals:
    void dateChanged(QDate newDate);

protected slots:
    void onShowCalendar();
    void onDateSelected(QDate date);
    void onSelectorClosed();

private:
    void showDate();
    void setOnset(bool open);

    QDate m_date;
    bool m_yearHidden = false;
    QPushButton* m_chooser = nullptr;
    QLabel* m_separator = nullptr;
    QLineEdit* m_edit = nullptr;
    CCalendarSelector* m_selector = nullptr;
    CSystemDateTime* m_formats = nullptr;
};
