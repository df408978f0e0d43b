#pragma once

#include <QMap>
#include <QUuid>
#include <QWidget>

class QToolButton;

namespace hosts {

/// A button for each category of new items that a view has announced.
class NewItemBar : public QWidget
{
    Q_OBJECT

public:
    NewItemBar();

    void set(QUuid viewId, const QIcon& icon, const QString& toolTip, const QStringList& items,
             qint32 category, qint32 operation);
    void clearItem(QUuid viewId, const QString& item);
    void clearAll(QUuid viewId);

signals:
    void activated(QUuid viewId, QStringList items, qint32 operation);

private:
    struct Notice
    {
        QToolButton* button = nullptr;
        QStringList items;
        qint32 operation = 0;
    };

    /// By view and category.
    QMap<std::pair<QUuid, qint32>, Notice> m_notices;
};

} // namespace hosts
