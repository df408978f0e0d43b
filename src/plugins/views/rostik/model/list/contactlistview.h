#pragma once

#include "corbane/views/commonlistview.h"

#include <QLineEdit>

#include <QList>
#include <QString>

class CContactListHost;

/// The contact list of the view: details and tiles over the contacts. It takes dropped contact
/// files, which it hands on for import, and pictures dropped on a contact. As an event filter on
/// another widget it takes contact files dropped there.
class CContactListView : public CCommonListView
{
    Q_OBJECT

public:
    /// The host is the first of the parents that is a CContactListHost.
    explicit CContactListView(QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isValidDrop(const QMimeData& data) override;
    bool checkDropPosition(QPoint point, const QMimeData& data, int place) override;
    bool handleDrop(QDropEvent* event) override;

signals:
    void ImportContacts(QList<QString> a_FilePathList);

public slots:
    void ConnectionStatusChanged(bool bConnected);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;

private:
    CContactListHost* host();
    bool dropPicture(QDropEvent* event);
    /// Asks what to do with files dropped with the right mouse button; true for copy.
    bool confirmCopy(const QPoint& position);

    bool m_connected = false;
};

/// The search field above the list. Its context menu has no entry for control characters.
class CContactsLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
