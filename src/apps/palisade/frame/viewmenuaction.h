#pragma once

#include <QAction>
#include <QUuid>

/// A menu entry that selects a view.
class CViewMenuAction : public QAction
{
    Q_OBJECT

public:
    CViewMenuAction(QObject* parent, QUuid viewId);
    CViewMenuAction(const QString& text, QObject* parent, QUuid viewId);
    CViewMenuAction(const QIcon& icon, const QString& text, QObject* parent, QUuid viewId);

    QUuid viewId() const { return m_viewId; }

public slots:
    /// Both ask for the view with the frame's own operation, whatever `checked` is.
    void wasTriggered(bool checked);
    void wasTriggered();

signals:
    void viewSelected(QUuid viewID, QStringList unused, qint32 opCode);

private:
    void connectTrigger();

    const QUuid m_viewId;
};
