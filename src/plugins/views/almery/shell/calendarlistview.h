#pragma once

#include "corbane/views/commonlistview.h"

class QDragEnterEvent;

/// The calendar's list page. Calendar files dropped on it, or on the host that it watches, are
/// handed to the import through `ImportEvents`.
class CCalendarListView : public CCommonListView
{
    Q_OBJECT

public:
    explicit CCalendarListView(QWidget* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    /// Local .vcs, .ics, .csv and .txt files, and no entries dragged out of the calendar itself.
    bool isValidDrop(const QMimeData& data) override;
    bool checkDropPosition(QPoint pos, const QMimeData& data, int place) override;
    bool handleDrop(QDropEvent* event) override;

    /// Whether a local path names a calendar file that the import reads (.csv, .txt, .vcs, .ics),
    /// by its extension in any case.
    static bool isCalendarFile(const QString& path);
    /// Whether the export writes a file of the path's kind: .csv, .txt or .vcs.
    static bool isExportFile(const QString& path);

signals:
    /// The list lives only during the emission.
    void ImportEvents(const QList<QString>* a_FilePathList);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;

private:
    /// Emits the calendar files among the payload's URLs; false when there is none.
    bool importCalendarFiles(const QMimeData& data);
};
