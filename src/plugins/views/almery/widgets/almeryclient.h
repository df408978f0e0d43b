#pragma once

#include "almery/model/defaultcalendaritem.h"
#include "almery/model/graphicviews.h"

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QWidget>

class CAbstractCalendarModel;
class CGenericView;
class CGraphicModel;
class QScrollBar;

/// Hosts one graphics view of the calendar with the layout model that feeds it, relays the view's
/// signals under its own name and turns its owner's commands into calls on the view. It is empty
/// until `setupView`.
class CAlmeryClient : public QWidget
{
    Q_OBJECT

public:
    explicit CAlmeryClient(QWidget* parent = nullptr);
    ~CAlmeryClient() override;

    /// Builds the view of a kind from 1 to 5 on the item model, which may be null for the date
    /// selector's calendar; false for any other kind. Called once.
    bool setupView(int kind, CAbstractCalendarModel* itemModel);

    void clearSelection();
    QList<CDefaultCalendarItem> selectedItems() const;
    /// The caller owns the list; sorted ascending.
    QList<QDateTime>* selectedCellDates() const;
    QDate currentDate() const;
    /// The view's own type: 1 month, 2 week, 3 day, 0 for both mini months.
    int viewType() const;
    /// The row of the date in the six weeks that the view's layout model makes for its month; -1
    /// when they do not hold it.
    int weekRowOf(QDate date) const;

    static int activeViewKind();
    static QString longDayName(int day);
    static QString shortDayName(int day);
    static QString dayLetter(int day);
    static QString longMonthName(int month);
    static QString shortMonthName(int month);
    static QString formatDate(QDate date, bool longMonthName, bool longDayName, bool withMonth,
                              bool numeric);
    static QString dateText(QDate date, int style);
    static QString dayNameOf(QDate date, int kind);
    static QString weekText(QDate date);
    static QString fullDateText(QDate date, bool shortForm);
    static QDate displayDateForWeek(QDate from, QDate to);
    static int weekNumber(QDate date);
    static void setFirstDayOfTheWeek(int day);
    static void setFirstWeekOfTheYear(int rule);
    static int firstDayOfTheWeek();
    static int firstWeekOfTheYear();

signals:
    void Sig_graphicItemActivated(CDefaultCalendarItem item);
    void Sig_graphicSelectionChanged();
    void Sig_newEventTriggered(QDateTime dt);
    void Sig_cellDoubleClicked(QDateTime dt);
    void Sig_cellDatetimeSelected(GraphicViews view, QDateTime dt);
    void ImportEvents(const QList<QString>* a_FilePathList);
    void Sig_requestContextMenu(QPoint f, bool hasSelectedItems, QDateTime dt, QDateTime dt1);
    void Sig_CellSelectedByKeyboard(QDateTime dt);
    void Sig_ScrollView(bool up);
    void Sig_ShowView(QDateTime dt, GraphicViews view);
    void Sig_setTitleText(QString txt);
    void Sig_viewScrolled(GraphicViews view, QDateTime dt);
    void Sig_viewActivatedWithDate(GraphicViews view, QDateTime dt);
    void Sig_dayChanged(QDate d);
    void Sig_weekChanged(int week);
    void Sig_autoPopulated(QDateTime dt);
    void Sig_silentDateChanged(QDateTime dt);

public slots:
    void doDateChanged(QDate new_date);
    void doActivated(GraphicViews view);
    void onOtherViewScrolled(GraphicViews view, QDateTime dt);
    void doMonthChanged(int month, int year);
    void doViewChanged(GraphicViews view);
    void doActivatedWithDate(GraphicViews view, QDateTime dt);
    void doWeekChanged(int new_week);
    void doDateTimeSelectectedFromCell(GraphicViews view, QDateTime dt);
    /// Moves the view to the date without announcing it; the week view also to its week.
    void doSilentDateChanged(QDateTime dt);

private:
    bool createView(int kind, CAbstractCalendarModel* itemModel);
    void relaySignals();
    void layOut();

    CGenericView* m_view = nullptr;
    CGraphicModel* m_layoutModel = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    int m_kind = ListView;
};
