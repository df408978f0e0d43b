#pragma once

#include "harvane/calendar/meetingeditor.h"
#include "harvane/calendar/meetingrecord.h"
#include "harvane/calendar/mycalendarui.h"
#include "harvane/calendar/tipline.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class QMenu;
class QSemaphore;

namespace harvane {

class DayActionsTip;
class QellCalendarContainer;

/// The calendar pane's month: marks today and the days with entries on the phone, follows the
/// mouse with a hover mark and the day-actions tip, and offers on a right click a menu to create
/// a meeting or to edit or delete one of the day's meetings.
class MyCalendar : public QWidget, public Ui::MyCalendarUI, public DayActionsTipParent
{
    Q_OBJECT

public:
    explicit MyCalendar(QWidget* parent = nullptr);
    ~MyCalendar() override;

    void showMonth(QDate d);
    /// As `showMonth`, without entry marks.
    void resetMonth(QDate d);
    void fillMonth(QDate d, bool withoutMarks);
    int weekdayColumn(int weekday) const;
    bool hasEntries(QDate d);
    static QString monthName(int month);
    static QString dayName(int weekday);
    /// The tip's heading for a day ("Sunday 5 June 2011").
    static QString dayLabel(const QDate& date);

    void getDayActions(QList<TipLine>* lines, QRect* hotRect) override;
    bool event(QEvent* e) override;

    DayActionsTip* tip() const { return m_tip.get(); }
    QMenu* contextMenu() const { return m_contextMenu; }
    MeetingEditor* newEntryEditor() const { return m_newEntryEditor; }
    MeetingEditor* editEntryEditor() const { return m_editEntryEditor; }
    int hoveredIndex() const { return m_hoveredIndex; }
    QDate contextDate() const { return m_contextDate; }
    const QList<MeetingRecord>& contextEntries() const { return m_contextEntries; }
    const QHash<QDate, QRect>& dayRects() const { return m_dayRects; }

    QDate tipDate;
    QDate shownDate;
    int firstDayOfWeek = 1;
    QList<QPushButton*> dayButtons;
    QList<QPushButton*> dayNameButtons;

signals:
    void Sig_getnewMonth(QDate d);

public slots:
    void goNextM();
    void goPrevM();
    void refreshView();
    void refreshDayState(QDate d);
    void clearAll();
    void newMeeting();
    void editMeeting(int index);
    void deleteMeeting(int index);
    void enableHover(QPushButton* who);

private:
    bool handleHover();
    bool handleRightClick(QEvent* e);
    void buildContextMenu();
    /// An entry of the Edit or Delete menu for the meeting with `orderNumber`.
    void addEntryAction(QMenu* menu, const QString& text, const QString& label, int orderNumber,
                        void (MyCalendar::*slot)(int));
    void setShownMonth(const QDate& d);
    void closeContextMenu();
    MeetingEditor* prepareEditor(QPointer<MeetingEditor>& editor, int editMode);
    void refreshContainer();
    static QellCalendarContainer* container();

    QHash<QDate, QRect> m_dayRects;
    QHash<int, QDate> m_cellDates;
    std::unique_ptr<DayActionsTip> m_tip;
    std::unique_ptr<QSemaphore> m_hoverLock;
    QMenu* m_contextMenu = nullptr;
    QString m_menuSerial;
    QDate m_contextDate;
    QList<MeetingRecord> m_contextEntries;
    int m_hoveredIndex = -1;
    /// Children of the main window, deleted with this widget.
    QPointer<MeetingEditor> m_editEntryEditor;
    QPointer<MeetingEditor> m_newEntryEditor;
};

} // namespace harvane
