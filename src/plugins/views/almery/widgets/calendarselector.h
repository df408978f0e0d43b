#pragma once

#include "almery/model/graphicviews.h"
#include "almery/widgets/selectorlabel.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

class CAlmeryClient;
class QFrame;
class QPushButton;
class QTimer;

/// The pop-up month selector: a small frameless window with a month view, previous and next month
/// buttons, month and year labels that offer menus, and a Today button. It closes itself when the
/// mouse leaves it or the application loses activation.
///
/// Under X11 it moves the pointer and grabs the keyboard while it is shown.
class CCalendarSelector : public QWidget
{
    Q_OBJECT

public:
    explicit CCalendarSelector(QWidget* parent = nullptr);
    ~CCalendarSelector() override;

    void setDate(QDate date);
    QDate date() const { return m_date; }
    /// Whether the selector may leave the year it shows.
    void setYearChangeEnabled(bool allowed);

signals:
    void Sig_dateSelected(QDate d);
    /// The selector closed itself.
    void Sig_out();

public slots:
    void dateSelected(QDateTime dt);
    void dateSelectedX(GraphicViews view, QDateTime dt);
    void todayClicked();
    /// Use these, not QWidget's own, on a selector.
    void show();
    void hide();
    void doNextMonth();
    void doPrevMonth();
    void doContextSelectionStarted();
    void doContextSelectionDone(CSelectorLabel::SelectorType type, int value);
    void doContextSelectionAborted();
    void doShowTimeout();

protected:
    bool event(QEvent* event) override;

private:
    void buildForm();
    QLayout* buildHeader();
    QLayout* buildCalendar();
    void enableMonthButtons();
    /// Hides the selector and tells its owner.
    void closeItself();

    bool m_mouseEntered = false;
    bool m_yearChangeAllowed = true;
    CAlmeryClient* m_calendar = nullptr;
    QDate m_date;
    bool m_contextSelection = false;
    QTimer* m_showTimer = nullptr;

    QFrame* m_frame = nullptr;
    QPushButton* m_previousMonth = nullptr;
    QPushButton* m_nextMonth = nullptr;
    CSelectorLabel* m_monthLabel = nullptr;
    CSelectorLabel* m_yearLabel = nullptr;
    QPushButton* m_todayButton = nullptr;
};
