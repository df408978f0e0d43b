#pragma once

#include <QObject>
#include <QUuid>
#include <QVector>

/// The provider of the preferences dialog.
class IPropertyDialog
{
public:
    virtual ~IPropertyDialog() = default;

    /// Called once for each plug-in that has pages, and followed by one `pagesComplete`.
    virtual void addPages(QUuid viewId, QVector<qint32> pageIds) = 0;
    virtual void pagesComplete() = 0;
    virtual void showPage(QUuid viewId, qint32 pageId) = 0;
};

Q_DECLARE_INTERFACE(IPropertyDialog, "com.Kavrel.Quilvra.IPropertyDialog/1.0")
