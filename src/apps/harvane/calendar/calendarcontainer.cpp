#include "harvane/calendar/calendarcontainer.h"

#include "harvane/base/util.h"
#include "harvane/calendar/calendarhandler.h"
#include "harvane/calendar/dayaction.h"
#include "harvane/calendar/dayrules.h"
#include "harvane/calendar/devicetypes.h"
#include "harvane/devices/device.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/mainwindow/mainwindow.h"

#include <QTimer>

#include <algorithm>

namespace harvane {
namespace {

const QTime kMidnight(0, 0);
const QTime kDayEnd(23, 59);

void adjustCopyToDay(QellDayAction& copy, const QDate& date)
{
    if (copy.recurring())
        return;
    if (copy.endDate() != date)
        copy.setEndTime(kDayEnd);
    if (copy.startDate() < date)
        copy.setStartTime(kMidnight);
}

int alarmIndexOf(const QString& alarm, int deviceType)
{
    const QStringList list =
        hasNoSilentAlarm(deviceType)
            ? QStringList{QStringLiteral("Silent"), QStringLiteral("With tone")}
            : QStringList{QStringLiteral("Not set"), QStringLiteral("Silent"),
                          QStringLiteral("With tone")};
    return int(list.indexOf(alarm));
}

MeetingRecord meetingRecordOf(const QellDayAction& entry, int orderNumber, int deviceType)
{
    MeetingRecord record;
    record.uniqueId =
        QByteArray(reinterpret_cast<const char*>(entry.uniqueId()), entry.uniqueIdLength());
    record.itemId = entry.itemId();
    record.orderNumber = orderNumber;
    record.startDate = entry.startDate();
    record.startTime = entry.startTime();
    record.endDate = entry.endDate();
    record.endTime = entry.endTime();
    record.originalStartTime = entry.originalStartTime();
    record.originalEndTime = entry.originalEndTime();
    record.alarmDate = entry.alarmDate();
    record.alarmTime = entry.alarmTime();
    record.alarmIndex = alarmIndexOf(entry.alarmText(), deviceType);
    record.subject = entry.field(QStringLiteral("subject"), false);
    record.location = entry.field(QStringLiteral("location"), false);
    record.details = entry.field(QStringLiteral("details"), false);
    if (record.details.isEmpty())
        record.details = entry.field(QStringLiteral("item data"), false);
    return record;
}

} // namespace

QellCalendarContainer::QellCalendarContainer()
    : m_date(QDate::currentDate())
    , m_refreshTimer(new QTimer(this))
{
    qRegisterMetaType<QList<QellDayAction*>>("QList<QellDayAction*>");
    connect(m_refreshTimer, &QTimer::timeout, this, &QellCalendarContainer::doRefresh);
}

QellCalendarContainer::~QellCalendarContainer()
{
    m_guard.acquire();
    m_dayIndex.clear();
    m_currentHandler = nullptr;
    for (QellCalendarHandler* handler : std::as_const(m_handlers)) {
        emit handler->Sig_setCancelThread(true);
        delete handler;
    }
    m_handlers.clear();
    m_guard.release();
}

void QellCalendarContainer::doMobileChanged(QString serial)
{
    if (!serial.isEmpty())
        m_rememberedSerial = serial;
}

void QellCalendarContainer::doDateChanged(QDate new_date)
{
    m_date = new_date;
}

void QellCalendarContainer::doRefresh()
{
    m_refreshTimer->stop();
    m_currentSerial = QellUtil::selectedPhoneSerial();
    if (m_currentHandler && m_currentHandler->isRunning()
        && m_currentHandler->serial.trimmed() == m_currentSerial.trimmed())
        return;
    if (m_currentSerial.isEmpty() || !m_guard.tryAcquire())
        return;
    if (m_currentHandler)
        m_currentHandler->cancelQuery();
    m_switching = true;
    m_dayIndex.clear();
    m_guard.release();
    queryPhone(m_currentSerial, m_date);
}

void QellCalendarContainer::queryPhone(const QString& serial, const QDate& date)
{
    m_switching = true;
    for (QellCalendarHandler* handler : std::as_const(m_handlers)) {
        disconnect(handler, &QellCalendarHandler::Sig_queryResults, this,
                   &QellCalendarContainer::doCalendarQueryResults);
        emit handler->Sig_setCancelThread(true);
    }
    m_switching = false;

    m_guard.acquire();
    m_date = date;
    m_currentSerial = serial;
    m_currentHandler = m_handlers.value(serial);
    if (!m_currentHandler) {
        m_currentHandler = new QellCalendarHandler();
        m_currentHandler->serial = serial;
        m_handlers.insert(serial, m_currentHandler);
    }
    connect(m_currentHandler, &QellCalendarHandler::Sig_queryResults, this,
            &QellCalendarContainer::doCalendarQueryResults);
    m_results = {};
    m_dayIndex.clear();
    m_currentHandler->startQuery();
    m_guard.release();
}

void QellCalendarContainer::doCalendarContentUpdated()
{
    emit Sig_refreshView();
}

void QellCalendarContainer::doCalendarQueryResults(QList<QellDayAction*> rez_list)
{
    m_guard.acquire();
    m_results = {};
    m_dayIndex.clear();
    m_results = rez_list;
    m_dayIndex.rebuild(m_results);
    if (m_switching) {
        m_dayIndex.clear();
        m_guard.release();
        return;
    }
    emit Sig_refreshView();
    m_guard.release();
}

void QellCalendarContainer::removeHandler(const QString& serial)
{
    QellCalendarHandler* handler = m_handlers.take(serial);
    if (handler) {
        emit handler->Sig_setCancelThread(true);
        delete handler;
    }
    if (handler == m_currentHandler)
        m_currentHandler = nullptr;
    if (!serial.isEmpty() && serial == m_currentSerial) {
        m_dayIndex.clear();
        m_results = {};
        m_currentSerial.clear();
        emit Sig_refreshView();
    }
}

void QellCalendarContainer::dropVanishedHandlers()
{
    const QellDeviceManagement* management = QellUtil::deviceManagement();
    if (!management)
        return;
    QStringList listed;
    for (const QPointer<QellDevice>& device : management->devices()) {
        if (device)
            listed.append(device->serialNumber());
    }
    for (const QString& serial : m_handlers.keys()) {
        if (!listed.contains(serial))
            removeHandler(serial);
    }
}

void QellCalendarContainer::doMobileRemoved(QPointer<QellDevice> d)
{
    m_guard.acquire();
    // The device management deletes a vanished phone right after announcing it: by the time
    // this queued call runs, the phone may be gone, and its serial with it.
    if (d)
        removeHandler(d->serialNumber());
    dropVanishedHandlers();
    if (!m_handlers.contains(m_currentSerial) || !m_currentHandler)
        m_currentHandler = m_handlers.isEmpty() ? nullptr : m_handlers.first();
    m_guard.release();
}

void QellCalendarContainer::doMobileConnectionRemoved(QPointer<QellDevice> d)
{
    const QString serial = d ? d->serialNumber() : QString();
    doMobileRemoved(d);
    doMobileChanged(serial);
}

void QellCalendarContainer::entriesOn(QDate date, QList<QellDayAction*>* out)
{
    if (m_switching || !out)
        return;
    QList<QellDayAction*> found;
    for (QellDayAction* entry : m_dayIndex.startingOn(date)) {
        if (!entry->hasExceptionDate(date))
            found.append(entry);
    }
    for (QellDayAction* entry : m_dayIndex.all()) {
        if (m_switching) {
            out->clear();
            return;
        }
        if (recursOn(*entry, date))
            found.append(entry);
    }
    out->clear();
    for (const QellDayAction* entry : std::as_const(found)) {
        auto* copy = new QellDayAction(entry);
        adjustCopyToDay(*copy, date);
        out->append(copy);
    }
}

void QellCalendarContainer::sortEntries(QList<QellDayAction*>* entries)
{
    std::sort(entries->begin(), entries->end(), [](const QellDayAction* a, const QellDayAction* b) {
        if (a->startTime() != b->startTime())
            return a->startTime() < b->startTime();
        return a->field(QStringLiteral("subject"), false)
               < b->field(QStringLiteral("subject"), false);
    });
}

void QellCalendarContainer::dayTipLines(QDate date, QList<TipLine>* out, QString title)
{
    if (m_switching || !out)
        return;
    QList<QellDayAction*> entries;
    entriesOn(date, &entries);
    sortEntries(&entries);
    if (!entries.isEmpty())
        out->append({-1, title});
    for (int i = 0; i < entries.size(); ++i)
        out->append({i % 3, QellDayAction::tipText(entries[i])});
    qDeleteAll(entries);
}

void QellCalendarContainer::meetingRecords(QDate date, QList<MeetingRecord>* out)
{
    if (m_switching || !out)
        return;
    QList<QellDayAction*> entries;
    entriesOn(date, &entries);
    sortEntries(&entries);
    const int deviceType = int(QellUtil::deviceType(m_currentSerial));
    int orderNumber = 1;
    for (const QellDayAction* entry : std::as_const(entries)) {
        if (entry->typeName() == QLatin1String("Meeting") && !entry->recurring())
            out->append(meetingRecordOf(*entry, orderNumber++, deviceType));
    }
    qDeleteAll(entries);
}

bool QellCalendarContainer::deleteEntry(int itemId, QString serial)
{
    QellCalendarHandler* handler = m_handlers.value(serial);
    return handler && handler->deleteItem(DWORD(itemId));
}

} // namespace harvane
