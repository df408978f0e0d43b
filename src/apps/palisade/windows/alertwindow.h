#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

/// Counts down above all other windows. It deletes itself when it is closed.
class CAlertWindow : public QWidget
{
    Q_OBJECT

public:
    CAlertWindow(const QString& title, const QString& message, int seconds);

    /// Shows the alert, or times out at once when there is no time to show. Returns the seconds.
    int start();

signals:
    /// The time has run out, or the user pressed Close.
    void alertTimeOut();

private:
    void buildForm(const QString& message);
    void onTimer();
    /// Also what the expiry does.
    void on_closeButton_clicked();

    int m_remainingSeconds;
    QLabel* m_timeoutDisplay = nullptr;
    QTimer m_timer;
};
