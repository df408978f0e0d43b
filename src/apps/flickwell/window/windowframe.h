#pragma once

#include "flickwell/theme/ninepieceframe.h"
#include "platform/widgets/captiondrag.h"

#include <QMargins>
#include <QObject>
#include <QRect>

#include <array>

class QMainWindow;
class QMouseEvent;
class QSizeGrip;
class QToolButton;

namespace flickwell {

class CWindowBorder;

/// What stands in for the system's frame around the main window: its painted edge and title, the
/// title buttons, moving, resizing and the system menu. It follows the window's events by itself.
class WindowFrame : public QObject
{
public:
    /// The window must have its menu bar and its central widget.
    explicit WindowFrame(QMainWindow* window);

    // The mouse events beside the menus' titles, which move the window.
    void menuBarMousePressEvent(QMouseEvent* event);
    void menuBarMouseMoveEvent(QMouseEvent* event);
    void menuBarMouseReleaseEvent(QMouseEvent* event);
    void menuBarMouseDoubleClickEvent(QMouseEvent* event);
    void maximize();

    /// Fills the screen with what remains of the window once `surroundings` are hidden.
    void enterFullScreen(const QList<QWidget*>& surroundings);
    void leaveFullScreen();
    bool isFullScreen() const { return m_fullScreen; }

    // As the window is when it is not full screen.
    QRect normalGeometry() const;
    bool isMaximized() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void limitSize();
    void paint();
    void paintTitle(QPainter& painter);
    /// With the size grip and the resizing edges.
    void placeTitleButtons();
    void placeSizeGrip();
    void showState();
    void pressTitle(const QMouseEvent& event);
    void showSystemMenu(QPoint globalPosition);
    QRect mirrored(const QRect& area) const;
    std::array<CWindowBorder*, 4> borders() const;

    QMainWindow* const m_window;
    const NinePieceFrame m_framePixmaps;
    const int m_extraTop;
    QSizeGrip* const m_sizeGrip;
    // Made in this order, so that the bottom strip lies above the sides at the lower corners.
    CWindowBorder* const m_borderTop;
    CWindowBorder* const m_borderLeft;
    CWindowBorder* const m_borderRight;
    CWindowBorder* const m_borderBottom;
    QToolButton* m_minimizeButton = nullptr;
    QToolButton* m_maximizeButton = nullptr;
    QToolButton* m_closeButton = nullptr;
    platform::CaptionDrag m_drag;

    // How the window was before the player filled the screen.
    bool m_fullScreen = false;
    QRect m_savedGeometry;
    QSize m_savedMaximumSize;
    bool m_wasMaximized = false;
    QMargins m_savedMargins;
    QList<QWidget*> m_hiddenInFullScreen;
};

} // namespace flickwell
