#pragma once

#include <QSplashScreen>

#include <chrono>

/// Shown while the plug-ins load. It stays empty under a style that has no picture for it.
class CSplashScreen : public QSplashScreen
{
    Q_OBJECT

public:
    CSplashScreen();

    // Both block for the whole time.
    void fadeIn(std::chrono::milliseconds duration);
    void fadeOut(std::chrono::milliseconds duration);

public slots:
    /// Replaces the last message.
    void showMessage(const QString& message);

protected:
    void drawContents(QPainter* painter) override;

private:
    QPixmap compose(const QPixmap& picture) const;
    void fade(qreal from, qreal to, std::chrono::milliseconds duration);

    QString m_message;
};
