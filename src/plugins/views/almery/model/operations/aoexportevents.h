#pragma once

#include "almery/model/calendaritem.h"
#include "corbane/async/asyncoperation.h"

#include <QDate>
#include <QFileDevice>
#include <QList>
#include <QMutex>

#include <memory>

/// Writes entries into one file of the format that its extension names: ".CSV", ".TXT" or ".VCS".
/// An ordinary file is replaced only when all of it was written; a device is written as it is.
class CAOExportEvents : public CAsyncOperation
{
    Q_OBJECT

public:
    CAOExportEvents(CAsyncManager* manager, int dependency);
    ~CAOExportEvents() override;

    /// False when the file cannot be written.
    bool setFile(const QString& path, const QString& extension);
    void setItems(QList<CCalendarItem>* list);
    /// The days whose occurrences of a series go into a text format.
    void setDateRange(QDate first, QDate last);

signals:
    /// False also when the file could not be written whole or an entry could not be converted.
    void eventsExported(bool bSuccess);

protected:
    void run() override;

private:
    /// False when not all of it was written; `complete` tells whether every entry went in.
    bool writeDocument(bool* complete);
    bool writeVcs(bool* complete);
    bool writeCsv();
    bool writeTxt();
    /// One row for each occurrence in the date range; entries that do not repeat as they are.
    QList<CCalendarItem> exportRows() const;
    bool writeWhole(const QByteArray& document);
    bool finish();

    QMutex m_runLock;
    std::unique_ptr<QFileDevice> m_file;
    QString m_extension;
    QList<CCalendarItem> m_entries;
    QDate m_first;
    QDate m_last;
};
