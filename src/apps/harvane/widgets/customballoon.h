#pragma once

#include "harvane/widgets/customballoonui.h"

#include <QRegion>
#include <QWidget>

class QPixmap;
class QSystemTrayIcon;
class QTimer;

namespace harvane {

/// The balloon that rises beside the tray icon while a phone rings: the caller, a blinking
/// handset and buttons to reply with a text message, answer or end the call. It talks to no
/// phone; it only emits signals. Its window mask is a rounded body with a pointer to the icon.
class CustomBalloon : public QWidget, public Ui::CustomBalloonUI
{
    Q_OBJECT

public:
    static constexpr int kTailHeight = 20;

    explicit CustomBalloon(QSystemTrayIcon* anchorIcon);
    ~CustomBalloon() override;

    void setContent(const QString& imei, const QString& label, const QString& number,
                    const QString& contactName, const QPixmap& picture);

    /// The rectangle that the pointer points at: the tray icon's, else the notification area's,
    /// else the null rectangle (left 0, top 0, right -1, bottom -1). Sets `tailOnTop` when it
    /// lies in the upper half of the desktop.
    QRect trayAnchorRect();
    /// The window mask for a body of `width` x `height`, the pointer's tip at `pointer` from the
    /// left edge and `tailHeight` high, above the body when `tailOnTop`.
    static QRegion buildShape(int width, int height, int pointer, int tailHeight, bool tailOnTop);

    /// Where a balloon goes on `screen` for `anchor`: its top-left corner, and the pointer tip's
    /// distance from its left edge.
    struct Placement
    {
        QPoint topLeft;
        int pointer = 0;
    };
    static Placement place(const QRect& anchor, const QRect& screen, int bodyWidth, int bodyHeight,
                           int tailHeight, bool tailOnTop);

    QRegion shape;
    int bodyWidth = 0;
    int bodyHeight = 0;
    int tailHeight = kTailHeight;
    bool tailOnTop = false;

    QString imei() const { return m_imei; }
    QString number() const { return m_number; }
    QString contactName() const { return m_contactName; }

    /// A balloon that shows places itself beside the tray icon, with its tail towards it.
    void setVisible(bool visible) override;

signals:
    void Sig_endCall(QString imei);
    void Sig_receiveCall(QString imei);
    void Sig_showSMSDialog(QString dest, QString imei, QString title);

public slots:
    void activationTimeout();
    void endCallClicked();
    void receiveCallClicked();
    void sendSMS();
    void closeIfNeeded(QString imei);
    void doAnimation();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeBesideTray();
    void drawOutline(QPainter& painter) const;
    void stopTimers();

    QSystemTrayIcon* m_anchorIcon = nullptr;
    QTimer* m_activationTimer = nullptr;
    QTimer* m_animationTimer = nullptr;
    QString m_imei;
    QString m_number;
    QString m_contactName;
};

} // namespace harvane
