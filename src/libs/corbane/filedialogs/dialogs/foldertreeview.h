#pragma once

#include <QTreeView>

/// The folder dialog's tree. It shows an item's tool tip only when the name is cut off.
class CFolderTreeView : public QTreeView
{
    Q_OBJECT

public:
    using QTreeView::QTreeView;

signals:
    /// Not while a name is being edited.
    void enterKeyPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
};
