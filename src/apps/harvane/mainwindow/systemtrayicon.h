#pragma once

#include <QElapsedTimer>
#include <QSystemTrayIcon>
#include <QTimer>

#include <chrono>
#include <optional>

class QMenu;

namespace harvane {

/// The launcher's tray icon. A click on a balloon is passed on with the object that showed it:
/// whoever shows a balloon sets `invoker` to itself just before.
class QellSystemTrayIcon : public QSystemTrayIcon
{
    Q_OBJECT

public:
    explicit QellSystemTrayIcon(QObject* parent = nullptr);

    /// Shows a balloon by the icon. An icon that the notification area has not taken in yet
    /// stands at the screen's origin, and a balloon shown then stays there when the icon moves
    /// into the area: the balloon waits for the icon's place, at most `kPlaceWait`, and of
    /// balloons that come meanwhile the last is shown.
    void showMessage(const QString& title, const QString& text,
                     MessageIcon icon = QSystemTrayIcon::Information, int msecs = 10000);

    static constexpr std::chrono::milliseconds kPlaceWait{3000};

    /// Keeps `menu`, the icon's context menu, open when the launcher's windows have just been
    /// minimised or hidden. The toolkit takes in that such a window lost the focus only a moment
    /// later, and then closes every open menu: a menu that opened in that moment is opened again.
    void keepMenuOpen(QMenu* menu);

    /// The owner of the last balloon shown; never reset.
    const QObject* invoker = nullptr;

signals:
    void sigMessageClicked(const QObject* invoker);

public slots:
    void trayMessageClicked();

protected:
    struct Balloon
    {
        QString title;
        QString text;
        MessageIcon icon = QSystemTrayIcon::Information;
        int msecs = 0;
    };

    /// The icon's place on the screen.
    virtual QRect place() const;
    /// Shows the balloon at once, where the icon stands.
    virtual void showNow(const Balloon& balloon);

private:
    void showWhenPlaced();

    std::optional<Balloon> m_waiting;
    /// The menu has opened while the launcher's focus was on a window no longer on the screen.
    bool m_menuAwaitsDeactivation = false;
    QElapsedTimer m_waited;
    QTimer m_placeCheck;
};

} // namespace harvane
