#pragma once

#include <QAction>

namespace harvane {

/// An entry of the tray menu that stands for a component of the application grid.
class QellMenuAction : public QAction
{
    Q_OBJECT

public:
    QellMenuAction(const QIcon& icon, const QString& text, QObject* parent)
        : QAction(icon, text, parent)
    {}

    const QString& actionId() const { return m_actionId; }
    void setActionId(const QString& id) { m_actionId = id; }

private:
    QString m_actionId;
};

} // namespace harvane
