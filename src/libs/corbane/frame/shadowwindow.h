#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <optional>

class QWidget;
class QWindow;

/// The companion of a framed window that deals with the window manager. Shadows are the
/// compositor's business, so it draws none.
///
/// A framed window is a plain top-level window, with its own task-bar entry. While it is modal the
/// companion presents it as a dialog, which keeps it above the window that it blocks.
///
/// When the window first shows, Qt may read its position back from the server while the window
/// manager is still putting it into its frame, and so take the frame's passing place for the
/// window's. Popups and menus would then open that far off. Once a window that was given a place is
/// exposed, the companion asks for that place again, and the window manager's answer sets Qt right.
/// That place, with the size, is the last that the widget gave itself before the exposure, as a
/// window that grows as it opens does. The companion judges by where Qt had the window when the
/// server exposed it: Qt hands the exposure on only after it has taken in the moves that followed,
/// and those, by the user or the window manager, stay.
class CShadowWindow : public QObject, private QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    /// Also loads the library's images, which the framed window is about to need.
    explicit CShadowWindow(QObject* parent);

    void shadow(QWidget* widget);

public slots:
    // The window manager draws the shadow and shows the window: nothing is left to do here.
    void show() {}
    void hide() {}
    void fadeShowShadow() {}
    void fadeIn() {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void prepareShow(QWindow& window);
    /// The widget moved or resized itself while its native window waits to be exposed.
    void widgetChanged(const QEvent& event);
    void exposed(QWindow& window);

    QPointer<QWidget> m_widget;
    /// Where the widget placed its window for this showing, at which size; unset when it left
    /// that to the window manager.
    std::optional<QRect> m_askedGeometry;
    /// Where Qt had the window when the server exposed it, while the exposure is on its way.
    std::optional<QPoint> m_exposedPosition;
    /// The native window has shown and waits to be exposed.
    bool m_mapping = false;
};
