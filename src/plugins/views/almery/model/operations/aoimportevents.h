#pragma once

#include "almery/model/calendaritem.h"
#include "corbane/async/asyncoperation.h"

#include <QList>
#include <QMutex>

#include <utility>

/// Reads entries from calendar files, each by its extension: ".CSV", ".TXT" or ".VCS".
class CAOImportEvents : public CAsyncOperation
{
    Q_OBJECT

public:
    CAOImportEvents(CAsyncManager* manager, int dependency);
    ~CAOImportEvents() override;

    void setFiles(QList<QString> files) { m_files = std::move(files); }

    /// The entries of one file; none for a missing file or another extension, and for a calendar
    /// that cannot be taken whole, which `refusal` then names.
    static QList<CCalendarItem> readFile(const QString& path, QString* refusal = nullptr);

signals:
    /// `listResult` holds the entries in file order, `pListFailed` the files that gave none, each
    /// followed by the reason in brackets where there is one.
    void eventsImported(bool bSuccess, QList<CCalendarItem> listResult, QList<QString> pListFailed);

protected:
    void run() override;

private:
    QMutex m_runLock;
    QList<QString> m_files;
};
