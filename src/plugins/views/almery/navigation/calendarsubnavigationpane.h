#pragma once

#include "almery/model/graphicviews.h"
#include "almery/widgets/selectorlabel.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

class CAbstractCalendarModel;
class CAlmeryClient;
class QPushButton;
class QStackedWidget;

/// The calendar's pane in the navigation area: the month and year in focus with steps and menus,
/// a mini month and a Today button. It also keeps the month, week and day views and its mini month
/// in step, passing dates, week rows, view kinds, scrolling and selections between them.
class CCalendarSubnavigationPane : public QWidget
{
    Q_OBJECT

public:
    /// `views` is the plug-in's stack of view pages, whose current page names the view kind.
    explicit CCalendarSubnavigationPane(QStackedWidget* views);

    void setCalendarModel(CAbstractCalendarModel* model);
    /// Announces the date and its week row, also when the date is already in focus.
    void setDate(QDate date);
    QDate date() const { return m_date; }
    int week() const { return m_week; }

    /// The view kind of the views stack's current page, by the page's object name; the list
    /// view without a page.
    GraphicViews viewOfCurrentPage() const;
    /// The Today text without accelerators: "&" and a bracketed "(&T)" are removed.
    static QString todayText(const QString& translated);

signals:
    void Sig_monthChanged(int month, int year);
    void Sig_dateChanged(QDate dt);
    void Sig_weekChanged(int week);
    void Sig_viewChanged(GraphicViews view);
    void Sig_viewRequested(QDateTime dt, GraphicViews view);
    void Sig_otherViewScrolled(GraphicViews view, QDateTime dt);
    void Sig_otherViewActivatedWithDate(GraphicViews view, QDateTime dt);
    void Sig_dateTimeSelectedFromCell(GraphicViews view, QDateTime dt);
    void Sig_silentDateChanged(QDateTime dt);

public slots:
    void doNextMonth();
    void doPrevMonth();
    void doViewChanged();
    void onButtonClicked();
    void doCellDoubleClicked(QDateTime dt);
    void doAutoPopulated(QDateTime dt);
    void doSelected(CSelectorLabel::SelectorType type, int value);

private:
    void setupUi();
    void connectRelays();
    void fixTodayButtonSize();
    void showMonthAndYear();

    CAlmeryClient* mp_miniMonth = nullptr;
    QPushButton* mp_prevButton = nullptr;
    QPushButton* mp_nextButton = nullptr;
    QPushButton* mp_todayButton = nullptr;
    CSelectorLabel* mp_monthLabel = nullptr;
    CSelectorLabel* mp_yearLabel = nullptr;
    QStackedWidget* mp_views;
    QDate m_date;
    int m_week = 0;
};
