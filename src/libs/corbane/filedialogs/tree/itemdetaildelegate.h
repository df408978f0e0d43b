#pragma once

#include "corbane/filedialogs/tree/filefolderitemdelegate.h"

/// The cells of the file list's detail page: an icon and a text, generously indented.
class KAVREL_EXPORT CItemDetailDelegate : public CFileFolderItemDelegate
{
    Q_OBJECT

public:
    using CFileFolderItemDelegate::CFileFolderItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    struct Cell
    {
        QRect decoration;
        QRect text;
    };

    /// With `hint` the cell is as large as its contents, else as the option's rectangle.
    Cell doLayout(const QStyleOptionViewItem& option, const QModelIndex& index, bool hint) const;
};
