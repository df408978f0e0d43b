#pragma once

#include "harvane/calendar/dayaction.h"
#include "harvane/calendar/dayindex.h"
#include "harvane/calendar/meetingrecord.h"
#include "harvane/calendar/tipline.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSemaphore>
#include <QString>

class QTimer;

namespace harvane {

class QellCalendarHandler;
class QellDevice;

/// The data side of the calendar pane: one handler per phone, the selected phone's entries
/// indexed by start date, and the answers about one date, recurrences expanded.
class QellCalendarContainer : public QObject
{
    Q_OBJECT

public:
    QellCalendarContainer();
    ~QellCalendarContainer() override;

    /// New copies of the entries that fall on `date`; the caller deletes them.
    void entriesOn(QDate date, QList<QellDayAction*>* out);
    void dayTipLines(QDate date, QList<TipLine>* out, QString title);
    void meetingRecords(QDate date, QList<MeetingRecord>* out);
    bool deleteEntry(int itemId, QString serial);
    static void sortEntries(QList<QellDayAction*>* entries);

    QTimer* refreshTimer() const { return m_refreshTimer; }
    QDate date() const { return m_date; }
    QString currentSerial() const { return m_currentSerial; }
    const QMap<QString, QellCalendarHandler*>& handlers() const { return m_handlers; }

signals:
    void Sig_refreshView();
    /// Declared for the month widgets; never emitted.
    void Sig_ClearAll();

public slots:
    void doMobileChanged(QString serial);
    void doDateChanged(QDate new_date);
    void doRefresh();
    void doCalendarContentUpdated();
    void doCalendarQueryResults(QList<harvane::QellDayAction*> rez_list);
    void doMobileRemoved(QPointer<harvane::QellDevice> d);
    void doMobileConnectionRemoved(QPointer<harvane::QellDevice> d);

private:
    void queryPhone(const QString& serial, const QDate& date);
    void removeHandler(const QString& serial);
    void dropVanishedHandlers();

    DayIndex m_dayIndex;
    QList<QellDayAction*> m_results;
    QString m_currentSerial;
    QString m_rememberedSerial;
    QDate m_date;
    QellCalendarHandler* m_currentHandler = nullptr;
    QSemaphore m_guard{1};
    QMap<QString, QellCalendarHandler*> m_handlers;
    QTimer* m_refreshTimer = nullptr;
    bool m_switching = false;
};

} // namespace harvane
