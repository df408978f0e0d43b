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

    /// The two selector flags, both 0 by default and both set for the selector form, before
    /// `setLayoutModel`: the mode gives the view the selector's looks and announcements, the
    /// flag its week numbers.
    void setSelectorMode(int mode) { m_selectorMode = mode != 0; }
    void setSelectorFlag(int flag) { m_showWeekNumbers = flag != 0; }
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
    bool weekViewActive() const { return activeViewKind() == WeekView; }

    static int s_announcedView;

    bool m_showWeekNumbers = false;
    QTimer* m_clickTimer = nullptr;
    bool m_clickPending = false;
};
