#pragma once

#include "flickwell/views/treeview.h"

namespace flickwell {

/// The page "Scan results": the videos that were found on the PC.
class ScanView : public FLZorvTreeView
{
    Q_OBJECT

public:
    explicit ScanView(IViewHost& host, QWidget* parent = nullptr);

    void fill(const QList<FileItem*>& records) { showItems(records); }
    /// Brings the window's commands into line with the selection.
    void updateSelectionState();
    /// Forbids copying while the selected video is being transferred.
    void processChanged();
    void playCurrent();

    void menu_sortbyLocation() { emulateSectionClick(PlaceColumn); }
    /// Drops the selected rows from the stored results; their files stay.
    void menu_remove();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SectionClicked(int column);
};

} // namespace flickwell
