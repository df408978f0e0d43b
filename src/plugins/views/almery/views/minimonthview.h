#pragma once

#include "almery/views/genericview.h"

class QTimer;

/// The small month of the navigation pane, which marks the day or week that the main area shows
/// and steers it; and, in selector mode with week numbers, the calendar of the date selector.
class CMiniMonthView : public CGenericView
{
    Q_OBJECT

public:
    explicit CMiniMonthView(QWidget* parent);
    ~CMiniMonthView() override;

    /// Both for the selector form, before `setModel`.
    void setSelectorMode(bool on) { m_selectorMode = on; }
    void setShowWeekNumbers(bool on) { m_showWeekNumbers = on; }
    bool showWeekNumbers() const { return m_showWeekNumbers; }

    /// The view that the navigation pane last said the main area shows.
    static int announcedView();

    void populateView() override;
    void doScrollView(bool up) override;
    void handleOtherViewScrolled(GraphicViews view) override;
    void handleEventsEnumerated() override;

signals:
    void Sig_dayChanged(QDate d);
    void Sig_weekChanged(int week);
    void Sig_autoPopulated(QDateTime dt);
    void Sig_silentDateChanged(QDateTime dt);

public slots:
    void doViewChanged(GraphicViews view);
    void doMonthChanged(int month, int year);
    void doCellActivatedByKeyBoard(QDateTime dt);
    void doActivatedWithDate(GraphicViews view, QDateTime dt);
    void doDoubleClickTimeout();
    void doDateTimeSelectectedFromCell(GraphicViews view, QDateTime dt);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int cellKind() const;
    void buildHeaders(const CDateGrid& dates);
    void prepareCell(CCellItem* cell, QDate date, int row);
    /// The week of the date, or the date alone.
    void highlight(QDate date, bool week);
    void highlightDay(QDate date);
    void highlightWeek(QDate date);
    bool weekViewActive() const { return activeView() == WeekView; }

    static int s_announcedView;

    bool m_showWeekNumbers = false;
    QTimer* m_clickTimer = nullptr;
    bool m_clickPending = false;
};
