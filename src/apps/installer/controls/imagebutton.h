#pragma once

#include "installer/controls/windowbase.h"

#include <QImage>
#include <QStyle>

#include <map>

class QPainter;

namespace installer {

/// The states of an image button; kButtonPrevious given to SetState() returns to the state
/// before the last change.
enum ButtonState : int {
    kButtonDisabled = 0,
    kButtonNormal = 1,
    kButtonHighlighted = 2,
    kButtonPressed = 3,
    kButtonFocused = 4,
    kButtonPrevious = 5,
};

/// The image sets of SetButtonType(); kFacesOwn leaves the faces to the control.
enum ButtonType : int { kFacesSmall = 0, kFacesPush = 1, kFacesClose = 2, kFacesOwn = 4 };

/// A push button that shows no text: a face per state with an icon on it. Its text is its
/// tooltip and what screen readers call it. A press goes to the parent as its command.
///
/// A picture that the skin names but cannot give is replaced by the style's own look: a face by
/// the style's button, an icon by the button's text, so that a damaged skin still leaves every
/// button there to be seen and pressed. A face that the skin leaves out on purpose (id 0) stays
/// undrawn.
class CImageButton : public CWindowBase
{
    Q_OBJECT

public:
    CImageButton(CWindowBase* parent, int controlId);

    void SetButtonType(int type);
    void SetIcon(int imageId);
    void SetStateIcon(int state, int imageId);
    void SetStateFace(int state, int imageId);
    /// Kept for the blending of the parent's picture; painting with alpha does the same here.
    void SetParentBackground(const QImage& image, bool ownPosition);
    bool SetParentBackgroundById(int imageId, bool ownPosition);
    void SetTextById(int textId);
    void SetTooltipText(const QString& text);
    /// The arrow that a button of its own faces shows where the skin cannot give them.
    void SetBuiltInArrow(Qt::ArrowType arrow) { m_builtInArrow = arrow; }
    void MoveCentreTo(int x, int y);

    virtual void SetState(int state);
    int GetState() const { return m_state; }
    void SetSavedState(int state) { m_savedState = state; }
    int GetSavedState() const { return m_savedState; }
    void SetWasActive(bool active) { m_wasActive = active; }
    bool GetWasActive() const { return m_wasActive; }
    /// The offset that screen readers add to the button's top while it is highlighted.
    bool EnableAccessibleProxy(bool on, int topOffset);

    /// The face's size, or the size that the style's look takes in its place.
    QSize FaceSize() const;
    void SetText(const QString& text) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    /// The face of the current state from faceIds, loaded anew.
    void ReloadImages();
    /// What stands in for a missing face, and its size.
    virtual void PaintBuiltInFace(QPainter& painter);
    virtual QSize BuiltInFaceSize() const;
    /// What a press does: the command to the parent.
    virtual void Press();
    void ResizeToFace();

    std::map<int, int> m_faceIds;
    std::map<int, int> m_iconIds;
    QImage m_face;
    QImage m_icon;
    int m_state = kButtonNormal;
    int m_previousState = kButtonNormal;
    int m_buttonType = kFacesPush;
    CWindowBase* m_parent;

    /// The style's state for the button's own.
    QStyle::State StyleState() const;

private:
    void PaintBuiltInPush(QPainter& painter);
    void PaintBuiltInClose(QPainter& painter);
    void PaintBuiltInArrow(QPainter& painter);
    /// The button's text where the skin's icon cannot be had.
    void PaintLabel(QPainter& painter);
    bool IsIconMissing() const;

    int m_savedState = kButtonNormal;
    bool m_wasActive = false;
    bool m_ownPosition = false;
    bool m_proxy = false;
    bool m_pressing = false;
    Qt::ArrowType m_builtInArrow = Qt::NoArrow;
};

/// A check box of the package list: the parent ticks it when it reports a press.
class CCheckBox : public CImageButton
{
    Q_OBJECT

public:
    CCheckBox(CWindowBase* parent, int controlId);

    void Check();
    void Uncheck();
    void Toggle();
    bool IsChecked() const { return m_checked; }
    /// 0 shows the hover faces, 1 the unchecked ones.
    void SetLook(int look);

protected:
    void PaintBuiltInFace(QPainter& painter) override;
    QSize BuiltInFaceSize() const override;

private:
    void SetCheckedFaces();
    void SetUncheckedFaces();

    bool m_checked = true;
};

/// A radio button of the licence page; the page decides which one is chosen.
class CInstallerRadioButton : public CImageButton
{
    Q_OBJECT

public:
    CInstallerRadioButton(CWindowBase* parent, int controlId);

    void Check();
    void Uncheck();
    bool IsChecked() const { return m_chosen; }
    void Redraw() { update(); }
    /// A radio button keeps its normal state.
    void SetState(int state) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void PaintBuiltInFace(QPainter& painter) override;
    QSize BuiltInFaceSize() const override;

private:
    bool m_chosen = true;
};

} // namespace installer
