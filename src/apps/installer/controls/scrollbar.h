#pragma once

#include "installer/controls/windowbase.h"

namespace installer {

/// Scroll codes, as the system's scroll bars report them.
enum ScrollCode : int {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
};

/// The skinned vertical scroll bar: a stretched track with a thumb built from pieces. Every
/// change of position is reported to the notified window, also the ones that it set itself.
class CInstallerScrollBar : public CWindowBase
{
    Q_OBJECT

public:
    CInstallerScrollBar(CWindowBase* parent, CWindowBase* notify, const QRect& rect, int controlId);

    void SetRange(int minimum, int maximum);
    /// Takes the place of the move operation: a scroll bar is moved only through its window.
    void SetPosition(int position, int code) override;
    void SetPage(int page);
    void SetLine(int line) { m_line = line; }
    void SetDragCode(int code) { m_dragCode = code; }
    int GetPosition() const { return m_position; }
    int GetMaximum() const { return m_maximum; }
    int GetPage() const { return m_page; }
    QRect ThumbRect() const { return QRect(0, m_thumbY, width(), m_thumbHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ComputeGeometry();
    void PlaceThumb();
    void Notify(int code);
    QImage ComposeThumb(int state) const;

    CWindowBase* m_notify;
    int m_minimum = 0;
    int m_maximum = 100;
    unsigned m_range = 100;
    int m_position = 0;
    int m_page = 10;
    int m_line = 1;
    int m_thumbHeight = 0;
    int m_thumbY = 0;
    bool m_dragging = false;
    int m_thumbState = 0;
    int m_dragCode = kScrollThumbPosition;
};

} // namespace installer
