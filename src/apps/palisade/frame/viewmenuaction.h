#pragma once

#include <QAction>
#include <QUuid>

/// A menu entry that selects a view.
class CViewMenuAction : public QAction
{
    Q_OBJECT

public:
    CViewMenuAction(const QString& text, QObject* parent, QUuid viewId);

signals:
    void viewSelected(QUuid viewID, QStringList unused, qint32 opCode);
};
