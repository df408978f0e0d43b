#pragma once

#include "platform/export.h"

#include <QTreeView>

/// A tree whose levels show by indentation alone, and which always shows its whole model.
class KAVREL_EXPORT CBranchlessTreeView : public QTreeView
{
    Q_OBJECT

public:
    using QTreeView::QTreeView;

public slots:
    /// Ignores `index`: a combo box moves its view's root to the parent of its current entry.
    void setRootIndex(const QModelIndex& index) override;

protected:
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;
};
