#pragma once

#include <QMutex>
#include <QObject>
#include <QTimer>

namespace harvane {

/// Offers the successor suite for phones that the launcher does not support: it forces the web
/// update's check, retrying until the web update exists, and shows the tray balloon about the
/// unsupported phone.
class UnsupportedDeviceWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRetryMs = 500;

    explicit UnsupportedDeviceWorker(QObject* parent);

    /// Forces the web update's check once it exists.
    void schedule();
    /// With `withHint`, the balloon says that a click proceeds, and a click forces the check.
    void showTrayBubble(bool withHint);

public slots:
    void onTimerTimeOut();
    void onTrayBubbleClicked(const QObject* invoker);

private:
    /// False when the web update does not exist yet.
    static bool forceWebUpdateCheck();

    QTimer m_timer;
    bool m_scheduled = false;
    QMutex m_mutex;
};

} // namespace harvane
