#pragma once

#include "corbane/views/commonlistview.h"

/// The contents of one folder of a CFileFolderProxyModel, as details or as thumbnails.
class KAVREL_EXPORT CFileFolderListView : public CCommonListView
{
    Q_OBJECT

public:
    explicit CFileFolderListView(QWidget* parent = nullptr);
    /// Takes over ready-made pages.
    CFileFolderListView(QWidget* parent, CDetailView* detailView, CThumbnailView* thumbnailView);

    void setMultiSelection(bool multi);
    QModelIndex rootIndex() const;
    QAbstractItemView* currentView() const;
    bool showsThumbnails() const { return currentIndex() == ViewModeThumbnail; }
    /// One index in the name column for each selected row, in the order of selecting.
    QModelIndexList selectedItems() const;

signals:
    void changedToDetailView(bool bIsDetailView);
    void changedToThumbnailView(bool bIsThumbnailView);
    /// The position is global; the index is invalid on empty space.
    void contextMenuRequest(const QPoint& pos, const QModelIndex& index);

public slots:
    void setRootIndex(const QModelIndex& index);
    void setCurrentModelIndex(const QModelIndex& index);

private:
    QList<QAbstractItemView*> views() const;
    void onCurrentChanged(int page);
    void onCustomContextMenuRequest(const QPoint& pos);
};
