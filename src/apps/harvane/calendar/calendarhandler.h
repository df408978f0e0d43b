#pragma once

#include "harvane/calendar/dayaction.h"
#include "harvane/devices/phonetypes.h"
#include "phone/api/content.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

namespace harvane {

class QellCalendarHandlerThread;

/// The calendar of one phone: runs its queries on workers, keeps the entries of the last one on
/// the GUI thread, the field lengths the phone allows, and deletes single entries.
class QellCalendarHandler : public QObject, public phone::ICANotify
{
    Q_OBJECT

public:
    QellCalendarHandler();
    /// Waits for every worker it started, then frees the entries.
    ~QellCalendarHandler() override;

    void startQuery();
    void cancelQuery();
    /// False when the calendar cannot be opened, the id is not listed, or the phone refuses.
    bool deleteItem(DWORD itemId);

    phone::Code OnCANotify(std::uint32_t reason, std::uint32_t status,
                           const phone::CA_ITEM_ID* item) override;

    bool isRunning() const { return m_running; }
    const QList<QellDayAction*>& results() const { return m_results; }
    const QMap<DWORD, int>& fieldLengths() const { return m_fieldLengths; }

    bool firstQuery = true;
    QString serial;

signals:
    void Sig_phoneCalendarChanged();
    /// Declared for the pane; never emitted.
    void Sig_calendarContentUpdated();
    void Sig_queryResults(QList<harvane::QellDayAction*> rez_list);
    void Sig_setCancelThread(bool cancel);

public slots:
    void doQueryFinished(QList<harvane::QellDayAction*> rez_list);
    void addFieldTomap(DWORD field, int max_lenght);

private:
    void disconnectWorker(QellCalendarHandlerThread* worker);
    void deleteResults();

    QellCalendarHandlerThread* m_worker = nullptr;
    QList<QellDayAction*> m_results;
    bool m_running = false;
    QMap<DWORD, int> m_fieldLengths;
};

} // namespace harvane
