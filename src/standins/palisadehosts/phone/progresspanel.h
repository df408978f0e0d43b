#pragma once

#include <QUuid>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace hosts {

/// Shows the newest of the views' long operations, and is hidden while there is none.
class ProgressPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressPanel(QWidget* parent);

    /// A total of 0 stands for an operation of unknown length.
    void begin(QUuid viewId, qint32 total, const QString& label);
    /// Ignored unless the view's operation has begun.
    void step(QUuid viewId, qint32 value, qint32 total, const QString& label);
    void end(QUuid viewId);
    void clear();

signals:
    void cancelRequested(QUuid viewId);

private:
    struct Operation
    {
        QUuid viewId;
        qint32 value;
        qint32 total;
        QString label;
    };

    void showNewest();

    QList<Operation> m_operations;
    QLabel* m_label;
    QProgressBar* m_bar;
};

} // namespace hosts
