#pragma once

#include "flickwell/views/treeview.h"

#include <QThreadPool>

namespace flickwell {

/// The page "Transfers": one row for each conversion and copy. It carries their results into My
/// collection, and dragging its rows reorders the queue.
class TransferView : public FLZorvTreeView
{
    Q_OBJECT

public:
    explicit TransferView(IViewHost& host, QWidget* parent = nullptr);

    /// Brings the window's commands into line with the selection.
    void updateSelectionState();
    /// Enables the commands that cancel and remove rows, whichever page is shown.
    void updateCommands();
    /// Whether a row's task waits or runs.
    bool hasActiveItem() const;
    bool hasActiveSelectedItem() const;
    /// Plays that video once it has been copied to the PC.
    void setPlayAfterCopy(const QUuid& uuid) { m_playAfterCopy = uuid; }
    /// Moves the selected rows above or below `target`, and their tasks with them.
    void moveSelectedRows(QTreeWidgetItem* target, bool below);

    // What tasks report, each with the task's own record.
    void transferViewUpdatedSlot(FileItem* record, bool ended);
    void removeTaskSlot(FileItem* record);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showRecord(FileItem* record);
    void carryIntoCollection(FileItem* record);
    void takeConversion(FileItem* record);
    void takeFetchedVideo(FileItem* record);
    void forgetReplacedFile(const FileItem& fetched);
    void forgetReplacedPhoneFile(const QUuid& copied);
    /// Other videos of the collection whose `side` was the file at `path` lose that side.
    using SideOf = FileMirror& (*)(FileItem&);
    void forgetReplaced(const QUuid& copy, SideOf side, const QString& path,
                        Qt::CaseSensitivity sensitivity);
    void addToMyCollection(const FileItem& record);
    void readDuration(const QUuid& uuid, const QString& path);

    void dragSelectedRows();
    bool isInLowerHalf(QTreeWidgetItem* row, QPoint position) const;
    void showDropLine(std::optional<int> y);

    QUuid m_playAfterCopy;
    QPoint m_pressPos;
    std::optional<int> m_dropLineY;
    QThreadPool m_durationReaders;
};

} // namespace flickwell
