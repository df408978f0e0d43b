#pragma once

#include "harvane/calendar/dayaction.h"
#include "harvane/devices/phonetypes.h"
#include "phone/result.h"

#include <QList>
#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>

namespace phone {
class ContentConnection;
struct CA_ITEM_ID;
struct CA_CALENDAR_ENTRY;
struct CA_FIELD_RECORD;
} // namespace phone

namespace harvane {

/// Reads the whole calendar of one phone on its own thread and turns each item into a
/// QellDayAction. One worker serves one query; `setCanceled` stops it at its next check.
class QellCalendarHandlerThread : public QThread
{
    Q_OBJECT

public:
    /// The worker reads as soon as the phone's calendar opens. With `waitBeforeReading` a calendar
    /// that does not open yet, as on a phone that has just connected, is asked for again each
    /// second for up to `firstQueryWait` (15 seconds unless changed).
    QellCalendarHandlerThread(QObject* parent, const QString& serial, bool waitBeforeReading);
    /// Frees the entries of a result that never reached a receiver which took them.
    ~QellCalendarHandlerThread() override;

    /// Called by the receiver of `Sig_queryFinished` on the GUI thread: the entries are its own.
    void resultsTaken();

    /// The wait of a first query, one check of the cancel flag a second; for tests.
    static void setFirstQueryWait(std::chrono::milliseconds wait);
    static std::chrono::milliseconds firstQueryWait();

    /// Converts one record as read from the phone; the texts of `record` stay its own.
    static QellDayAction* convertItem(const phone::CA_ITEM_ID& id,
                                      const phone::CA_CALENDAR_ENTRY& record);
    /// The field lengths of a capability document, each reported with `Sig_fieldFound`.
    bool parseFieldLengths(const QString& text);

    static QString entryTypeName(std::uint32_t type);
    static QString entryTypeText(std::uint32_t type);
    static QString alarmStateName(std::uint32_t state);
    static QString recurrenceName(std::uint32_t kind);
    static QString priorityName(std::uint32_t value);
    static QString todoStatusName(std::uint32_t value);
    static QString fieldLabel(const phone::CA_FIELD_RECORD& field);

    QString serial;
    bool waitBeforeReading = false;

signals:
    void Sig_queryFinished(QList<harvane::QellDayAction*> rez_list);
    void Sig_setStatusText(QString txt);
    void Sig_fieldFound(DWORD fiels, int max_lenght);

public slots:
    void setCanceled(bool c);

protected:
    void run() override;

private:
    bool isCanceled() const { return m_canceled.load(); }
    /// The phone's calendar, asked for again while it does not open during the first wait.
    phone::Result<phone::ContentConnection> openCalendar();
    void readCalendar(const phone::ContentConnection& connection);
    void finish();
    void dropResults();

    QList<QellDayAction*> m_results;
    /// The entries last handed out, until a receiver takes them. A result still queued when its
    /// receiver goes (a phone removed just as its query ends) would otherwise be lost.
    QList<QellDayAction*> m_undelivered;
    std::atomic<bool> m_canceled{false};
};

} // namespace harvane
