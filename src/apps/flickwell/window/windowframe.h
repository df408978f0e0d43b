#pragma once

#include "flickwell/theme/ninepieceframe.h"
#include "platform/widgets/captiondrag.h"

#include <QObject>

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
    bool isFullScreen() const { return m_beforeFullScreen.has_value(); }

    // As the window is when it is not full screen.
    QRect normalGeometry() const;
    bool isMaximized() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placement
    {
        QRect geometry;
        bool maximized;
        QSize maximumSize;
        QMargins margins;
        QList<QWidget*> hidden;
    };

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

    QMainWindow* const m_window;
    const NinePieceFrame m_pieces;
    const int m_extraTop;
    QSizeGrip* const m_sizeGrip;
    QList<CWindowBorder*> m_borders;
    QToolButton* m_minimizeButton = nullptr;
    QToolButton* m_maximizeButton = nullptr;
    QToolButton* m_closeButton = nullptr;
    platform::CaptionDrag m_drag;
    std::optional<Placement> m_beforeFullScreen;
};

} // namespace flickwell
