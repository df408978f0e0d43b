#pragma once

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

namespace harvane {

class QellAsyncOperation;

/// Joins the progress of the phone operations that run at once into one percentage and one
/// label for the phone pane's transfer bar, and says when to show and hide the bar.
class QellProgressHandler : public QObject
{
    Q_OBJECT

public:
    QellProgressHandler();
    ~QellProgressHandler() override;

    void addOperation(QellAsyncOperation* operation);

    /// "Transfer in progress", "Conversion in progress", "Installation in progress", or empty.
    static QString labelForKind(int kind);

signals:
    void Sig_progress(int progress);
    void Sig_show();
    void Sig_showCancel();
    void Sig_hide();
    void Sig_Operation_Label(QString);

public slots:
    void operationFinished(int iOperationID);
    void progress(int iOperationID, int iProgress);
    void sendProgressLabel();

private:
    int m_runningCount = 0;
    QMap<int, int> m_progress;
    QMap<int, int> m_kinds;
    /// Operations of the batch whose end was counted; a second report changes nothing.
    QSet<int> m_finished;
    /// The sum of m_progress, kept as it changes.
    qint64 m_progressSum = 0;
    QTimer* m_labelTimer = nullptr;
    QString m_label;
};

} // namespace harvane
