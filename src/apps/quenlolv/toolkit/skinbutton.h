#pragma once

#include "quenlolv/toolkit/skindata.h"

#include <QPushButton>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace quenlolv {

/// A button drawn from pictures in up to four states, each a left cap, a stretched middle and a
/// right cap, over a copy of its parent's skin background. It tells its parent when the pointer
/// enters or leaves it, underlines its hot key on request, and can be dragged onto another
/// button of its drag group to exchange places with it.
class CSkinButton : public QPushButton, public CSkinData
{
    Q_OBJECT

public:
    enum State : int { kNormal = 0, kPressed = 1, kDisabled = 2, kHover = 3, kStates = 5 };
    /// The codes of `notified`.
    static constexpr int kPointerLeft = -100;
    static constexpr int kPointerEntered = -101;
    /// A drag starts once the pointer moved further than this from where it was pressed.
    static constexpr int kDragDistance = 3;
    /// The drag group whose buttons take any other group's.
    static constexpr std::int32_t kOpenGroup = 1;

    explicit CSkinButton(QWidget* parent = nullptr);
    ~CSkinButton() override;

    /// The other button's skin, its pictures of the four states (loaded anew), text colours and
    /// pressed text shift; not its text offset or flags.
    CSkinButton* CopyButtonSkin(const CSkinButton& other);
    void SetForcedState(bool forced, int state);
    /// The height of the normal middle picture; 0 without one.
    int GetHeight() const;
    /// The state that the next paint shows.
    int CurrentState();
    /// The area that the text is drawn in, for a state.
    QRect TextRect(int state) const;
    /// The text shown: the window text, or the string of the button's control id.
    QString ShownText() const;
    bool IsDragging() const { return m_dragging; }

    std::array<CPNGImage, kStates> m_leftCaps;
    std::array<CPNGImage, kStates> m_middles;
    std::array<CPNGImage, kStates> m_rightCaps;
    std::int32_t m_hover = 0;
    std::int32_t m_regionOff = 0;
    std::int32_t m_linkStyle = 0;
    std::int32_t m_forced = 0;
    std::int32_t m_forcedState = kNormal;
    ostrel::COLORREF m_normalText = 0;
    ostrel::COLORREF m_pressedText = 0;
    ostrel::COLORREF m_hoverText = 0;
    ostrel::COLORREF m_disabledText = 0;
    QPoint m_textOffset;
    QPoint m_pressedShift{4, 4};
    std::int32_t m_hidePrefix;
    std::int32_t m_dragGroup = 0;
    /// 0: the style paints it as a plain push button.
    std::int32_t m_ownerDrawn = 1;
    /// Where the pointer is held while dragging, in screen coordinates; the parent's area when
    /// none or empty.
    std::optional<QRect> m_clipRect;
    /// The buttons of the drag group in order; not owned.
    std::vector<CSkinButton*>* m_siblings = nullptr;

signals:
    /// To the parent: the pointer entered or left the button, or it lost the focus.
    void notified(int code);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class DragWindow;

    const QImage& renderedState(int state);
    void paintUnderlay(QPainter& painter);
    void paintPictures(QPainter& painter, int state) const;
    void drawText(QPainter& painter, int state);
    /// Where a drag may go: the clip rectangle, or the parent's area when there is none or it is
    /// empty; screen coordinates.
    QRect dragBounds() const;
    QPoint confined(const QPoint& globalPosition) const;
    void startDrag();
    void moveDrag(const QPoint& globalPosition);
    void endDrag(const QPoint& globalPosition);
    void Drop(QWidget* target);
    bool ExchangePlaces(QWidget* target);
    std::int64_t AnswerEnquiry(std::int32_t askerGroup) const;

    std::array<std::optional<QImage>, kStates> m_rendered;
    bool m_dragging = false;
    bool m_mouseDown = false;
    QPoint m_pressPoint;
    std::unique_ptr<DragWindow> m_dragWindow;
};

} // namespace quenlolv
