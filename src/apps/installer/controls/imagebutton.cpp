/*
 * Draws buttons, check boxes and radio buttons from skin pictures and falls back to the widget
 * style where a picture is absent. The button's state picks ids from m_faceIds and m_iconIds, and
 * ReloadImages turns them into the cached m_face and m_icon, so it has to follow a change of state
 * or ids before the button is measured. A completed click or Space ends in Press, which calls the
 * parent's Command with the control's id. The check box and radio button share this base but swap
 * whole face sets when they are checked or unchecked.
 */
#include "installer/controls/imagebutton.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/skinimage.h"
#include "installer/resources/installerresources.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <array>

namespace installer {
namespace {

using FaceSet = std::array<int, 5>;

// The position in a set is the button's state number, and the value is the picture's id.
constexpr FaceSet kSmallFaces = {703, 705, 702, 704, 706};
constexpr FaceSet kPushFaces = {708, 710, 707, 709, 711};
// A zero leaves that state without a face; paintEvent treats a face as missing only when its id is
// not zero.
constexpr FaceSet kCloseFaces = {0, 745, 0, 746, 747};
constexpr FaceSet kCheckedFaces = {813, 812, 810, 810, 810};
constexpr FaceSet kUncheckedFaces = {813, 816, 814, 814, 814};
constexpr int kHoverFace = 815;
constexpr FaceSet kRadioFaces = {732, 733, 0, 734, 0};
constexpr FaceSet kChosenRadioFaces = {732, 735, 0, 736, 0};

/// The style's push button in place of a missing face is no smaller than this, so that a row of
/// them lines up and a short text still makes a button to aim at.
constexpr QSize kBuiltInPushMinimum{88, 30};
/// The style's button with a cross in place of the Close face.
constexpr int kBuiltInCloseSide = 22;
constexpr int kBuiltInCloseInset = 4;
/// Room between the text and the edges of a button that shows its text.
constexpr int kLabelMargin = 4;

void setFaces(std::map<int, int>& faces, const FaceSet& set)
{
    for (int state = 0; state < int(set.size()); ++state)
        faces[state] = set[std::size_t(state)];
}

int idFor(const std::map<int, int>& ids, int state)
{
    const auto found = ids.find(state);
    return found == ids.end() ? 0 : found->second;
}

} // namespace

CImageButton::CImageButton(CWindowBase* parent, int controlId)
    : CWindowBase(parent)
    , m_parent(parent)
{
    SetControlId(controlId);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    resize(20, 20);
    move(10, 10);
    GetAccessibleObject()->SetRole(QAccessible::Button);
    GetAccessibleObject()->SetReportsFocus(false);
    show();
}

// kFacesOwn keeps the ids set through SetStateFace and the present size. The other types replace
// the ids and resize the button, and a type with no case gets the push faces.
void CImageButton::SetButtonType(int type)
{
    m_buttonType = type;
    switch (type) {
    case kFacesOwn:
        ReloadImages();
        return;
    case kFacesSmall:
        setFaces(m_faceIds, kSmallFaces);
        break;
    case kFacesClose:
        setFaces(m_faceIds, kCloseFaces);
        break;
    default:
        setFaces(m_faceIds, kPushFaces);
        break;
    }
    ReloadImages();
    ResizeToFace();
}

void CImageButton::SetIcon(int imageId)
{
    for (int state = 0; state <= kButtonFocused; ++state)
        m_iconIds[state] = imageId;
    ReloadImages();
}

void CImageButton::SetStateIcon(int state, int imageId)
{
    m_iconIds[state] = imageId;
    ReloadImages();
}

// Without a reload here, m_face keeps the old picture until the next ReloadImages, though
// paintEvent looks the id up afresh.
void CImageButton::SetStateFace(int state, int imageId)
{
    m_faceIds[state] = imageId;
}

// The picture itself is not used; only the flag is kept.
void CImageButton::SetParentBackground(const QImage&, bool ownPosition)
{
    m_ownPosition = ownPosition;
}

bool CImageButton::SetParentBackgroundById(int imageId, bool ownPosition)
{
    m_ownPosition = ownPosition;
    return !SkinImage(imageId).isNull();
}

void CImageButton::SetTextById(int textId)
{
    QString text;
    if (CInstallerResources* resources = GetInstallerResources())
        resources->GetText(textId, text);
    SetText(text);
}

void CImageButton::SetText(const QString& text)
{
    CWindowBase::SetText(text);
    SetTooltipText(text);
    // The style's look in place of a face is as wide as the text needs; it grows about its
    // centre, where the parent placed it.
    if (m_face.isNull()) {
        // A button 88 wide at x = 100 that needs 120 moves to 100 + (88 - 120) / 2 = 84, so its
        // centre stays at 144.
        const QRect old = geometry();
        resize(FaceSize());
        move(old.x() + (old.width() - width()) / 2, old.y() + (old.height() - height()) / 2);
    }
}

void CImageButton::SetTooltipText(const QString& text)
{
    setToolTip(text);
}

QSize CImageButton::FaceSize() const
{
    return m_face.isNull() ? BuiltInFaceSize() : m_face.size();
}

// The type decides, so it must be set before the button is sized. A kFacesOwn button has no
// natural size and keeps the one it has; the check box and radio button replace this with their
// indicator's size.
QSize CImageButton::BuiltInFaceSize() const
{
    switch (m_buttonType) {
    case kFacesOwn:
        return size();
    case kFacesClose:
        return {kBuiltInCloseSide, kBuiltInCloseSide};
    default:
        break;
    }
    QStyleOptionButton option;
    option.initFrom(this);
    // paintEvent shows a loaded icon instead of the text, so the icon sets the size when there is
    // one. A result of 60 by 24 would grow to 88 by 30.
    const QSize content =
        m_icon.isNull() ? option.fontMetrics.size(Qt::TextSingleLine, Text()) : m_icon.size();
    return style()
        ->sizeFromContents(QStyle::CT_PushButton, &option, content, this)
        .expandedTo(kBuiltInPushMinimum);
}

void CImageButton::MoveCentreTo(int x, int y)
{
    const QSize face = FaceSize();
    resize(face);
    SetPosition(x - face.width() / 2, y - face.height() / 2);
}

void CImageButton::ResizeToFace()
{
    resize(FaceSize());
}

// kButtonPrevious is a request, not a state to stay in: it swaps the current and the remembered
// state. Pressing a normal button remembers normal, and the release swaps it back, leaving pressed
// as the remembered one.
void CImageButton::SetState(int state)
{
    if (state == m_state)
        return;
    if (state == kButtonHighlighted) {
        // The accessible location shifts by half the difference in height of the two pictures:
        // heights of 40 and 30 give 5. If either is absent, nothing is shifted.
        const QImage highlighted = SkinImage(707);
        const QImage normal = SkinImage(710);
        if (!highlighted.isNull() && !normal.isNull())
            EnableAccessibleProxy(true, (highlighted.height() - normal.height()) / 2);
    } else {
        EnableAccessibleProxy(false, 0);
    }
    GetAccessibleObject()->SetStateBits(state == kButtonDisabled ? std::uint32_t(kStateUnavailable)
                                                                 : 0u);
    if (state == kButtonPrevious) {
        std::swap(m_state, m_previousState);
        setEnabled(m_state != kButtonDisabled);
    } else {
        m_previousState = m_state;
        m_state = state;
        setEnabled(state != kButtonDisabled);
    }
    ReloadImages();
    SetTooltipText(Text());
    update();
}

// m_proxy stays set once the adjustment has been on, so switching off passes -1 for all four
// values; before that there is nothing to undo and the call returns false.
bool CImageButton::EnableAccessibleProxy(bool on, int topOffset)
{
    if (!on && !m_proxy)
        return false;
    m_proxy = true;
    GetAccessibleObject()->SetLocationAdjust(-1, on ? topOffset : -1, -1, -1);
    return true;
}

void CImageButton::ReloadImages()
{
    m_face = SkinImage(idFor(m_faceIds, m_state));
    m_icon = SkinImage(idFor(m_iconIds, m_state));
}

void CImageButton::Press()
{
    if (m_parent)
        m_parent->Command(ControlId());
}

// An id of 0 means no icon was asked for, which is not the same as one the skin lacks.
bool CImageButton::IsIconMissing() const
{
    return idFor(m_iconIds, m_state) != 0 && m_icon.isNull();
}

QStyle::State CImageButton::StyleState() const
{
    QStyle::State state = QStyle::State_None;
    if (m_state != kButtonDisabled)
        state |= QStyle::State_Enabled;
    state |= m_state == kButtonPressed ? QStyle::State_Sunken : QStyle::State_Raised;
    if (hasFocus())
        state |= QStyle::State_HasFocus;
    if (underMouse())
        state |= QStyle::State_MouseOver;
    return state;
}

void CImageButton::PaintBuiltInFace(QPainter& painter)
{
    switch (m_buttonType) {
    case kFacesOwn:
        PaintBuiltInArrow(painter);
        return;
    case kFacesClose:
        PaintBuiltInClose(painter);
        return;
    default:
        PaintBuiltInPush(painter);
        return;
    }
}

void CImageButton::PaintBuiltInPush(QPainter& painter)
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.state = StyleState();
    if (m_state == kButtonHighlighted)
        option.features |= QStyleOptionButton::DefaultButton;
    // The bevel alone is drawn, since paintEvent adds the icon or label on top; the focus frame is
    // not part of it and follows separately.
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void CImageButton::PaintBuiltInClose(QPainter& painter)
{
    PaintBuiltInPush(painter);
    QStyleOptionButton option;
    option.initFrom(this);
    const QIcon cross = style()->standardIcon(QStyle::SP_TitleBarCloseButton, &option, this);
    // On a button 22 wide the inset of 4 on both sides leaves 14 for the cross.
    const QRect area = rect().adjusted(kBuiltInCloseInset, kBuiltInCloseInset, -kBuiltInCloseInset,
                                       -kBuiltInCloseInset);
    cross.paint(&painter, area, Qt::AlignCenter,
                m_state == kButtonDisabled ? QIcon::Disabled : QIcon::Normal);
}

void CImageButton::PaintBuiltInArrow(QPainter& painter)
{
    if (m_builtInArrow == Qt::NoArrow)
        return;
    QStyleOption option;
    option.initFrom(this);
    option.state = StyleState();
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    style()->drawPrimitive(m_builtInArrow == Qt::UpArrow ? QStyle::PE_IndicatorArrowUp
                                                         : QStyle::PE_IndicatorArrowDown,
                           &option, &painter, this);
}

void CImageButton::PaintLabel(QPainter& painter)
{
    const QRect area = rect().adjusted(kLabelMargin, 0, -kLabelMargin, 0);
    const QString text = fontMetrics().elidedText(Text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, Qt::AlignCenter, palette(), m_state != kButtonDisabled,
                          text, QPalette::ButtonText);
}

void CImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int faceId = idFor(m_faceIds, m_state);
    const QImage face = SkinImage(faceId);
    const bool faceMissing = faceId != 0 && face.isNull();
    if (faceMissing)
        PaintBuiltInFace(painter);
    else
        DrawSkinStretched(painter, rect(), face);
    if (!m_icon.isNull()) {
        DrawSkin(painter, (width() - m_icon.width()) / 2, (height() - m_icon.height()) / 2, m_icon);
        return;
    }
    const bool isPush = m_buttonType == kFacesPush || m_buttonType == kFacesSmall;
    // A push button whose face loaded and that has no icon id shows the face alone. The text
    // appears when a picture that should be there is not.
    if (isPush && (IsIconMissing() || faceMissing))
        PaintLabel(painter);
}

void CImageButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_state == kButtonDisabled)
        return;
    m_pressing = true;
    SetState(kButtonPressed);
}

void CImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressing || event->button() != Qt::LeftButton)
        return;
    m_pressing = false;
    // The earlier state is restored before Press, so the parent's command handler finds the button
    // released. Qt sends the release here even when the pointer has left, and the rectangle test
    // turns that into a cancel.
    SetState(kButtonPrevious);
    if (rect().contains(event->position().toPoint()))
        Press();
}

void CImageButton::keyReleaseEvent(QKeyEvent* event)
{
    // Acting on the release and skipping auto-repeat gives one command for a held Space.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_state != kButtonDisabled) {
        Press();
        return;
    }
    CWindowBase::keyReleaseEvent(event);
}

void CImageButton::focusInEvent(QFocusEvent* event)
{
    CWindowBase::focusInEvent(event);
    if (m_parent)
        m_parent->OnButtonFocus(*this, true);
}

void CImageButton::focusOutEvent(QFocusEvent* event)
{
    CWindowBase::focusOutEvent(event);
    if (m_parent)
        m_parent->OnButtonFocus(*this, false);
}

CCheckBox::CCheckBox(CWindowBase* parent, int controlId)
    : CImageButton(parent, controlId)
{
    m_buttonType = kFacesOwn;
    CreateAccessible(0, QAccessible::CheckBox);
    // Both calls fill the same five entries, so the checked faces, set last, are the ones loaded
    // and measured below.
    SetUncheckedFaces();
    SetCheckedFaces();
    ReloadImages();
    ResizeToFace();
}

void CCheckBox::SetCheckedFaces()
{
    setFaces(m_faceIds, kCheckedFaces);
}

void CCheckBox::SetUncheckedFaces()
{
    setFaces(m_faceIds, kUncheckedFaces);
}

void CCheckBox::Check()
{
    // The flag serves the style's drawing and the face ids serve the skin's, so they have to
    // change together. The parent is not told.
    m_checked = true;
    SetCheckedFaces();
    ReloadImages();
    GetAccessibleObject()->SetStateBits(kStateFocusable | kStateChecked | kStateFocused);
    update();
}

void CCheckBox::Uncheck()
{
    m_checked = false;
    SetUncheckedFaces();
    ReloadImages();
    GetAccessibleObject()->SetStateBits(kStateFocusable);
    update();
}

void CCheckBox::Toggle()
{
    if (m_checked)
        Uncheck();
    else
        Check();
}

// Look 0 replaces the faces of two states, look 1 puts the unchecked set back, and other values
// change nothing. A repaint is enough, because paintEvent looks the id up itself.
void CCheckBox::SetLook(int look)
{
    if (look == 0) {
        m_faceIds[kButtonNormal] = kHoverFace;
        m_faceIds[kButtonHighlighted] = kHoverFace;
    } else if (look == 1) {
        SetUncheckedFaces();
    } else {
        return;
    }
    update();
}

QSize CCheckBox::BuiltInFaceSize() const
{
    return {style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this),
            style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this)};
}

void CCheckBox::PaintBuiltInFace(QPainter& painter)
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.state = StyleState() | (m_checked ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
}

CInstallerRadioButton::CInstallerRadioButton(CWindowBase* parent, int controlId)
    : CImageButton(parent, controlId)
{
    m_buttonType = kFacesOwn;
    CreateAccessible(0, QAccessible::RadioButton);
    setFaces(m_faceIds, kRadioFaces);
    setFaces(m_faceIds, kChosenRadioFaces);
    ReloadImages();
    ResizeToFace();
}

// State changes are ignored here: Check and Uncheck choose the faces instead.
void CInstallerRadioButton::SetState(int) {}

QSize CInstallerRadioButton::BuiltInFaceSize() const
{
    return {style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this),
            style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this)};
}

void CInstallerRadioButton::PaintBuiltInFace(QPainter& painter)
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.state = StyleState() | (m_chosen ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter, this);
}

void CInstallerRadioButton::Check()
{
    m_chosen = true;
    setFaces(m_faceIds, kChosenRadioFaces);
    ReloadImages();
    // The chosen button becomes a Tab stop again; Uncheck takes that away. Other buttons of a
    // group are not touched, so the caller unchecks them.
    setFocusPolicy(Qt::StrongFocus);
    GetAccessibleObject()->SetStateBits(kStateFocusable | kStateChecked | kStateFocused);
    update();
}

void CInstallerRadioButton::Uncheck()
{
    m_chosen = false;
    setFaces(m_faceIds, kRadioFaces);
    ReloadImages();
    // Out of the tab order; the arrow keys still reach it within its group.
    setFocusPolicy(Qt::ClickFocus);
    GetAccessibleObject()->SetStateBits(kStateFocusable | kStateFocused);
    update();
}

void CInstallerRadioButton::focusInEvent(QFocusEvent* event)
{
    // Calls CWindowBase rather than CImageButton, which would tell the parent a second time. The
    // state bits are set before the event is sent, so a listener that reads them finds the new
    // ones.
    CWindowBase::focusInEvent(event);
    GetAccessibleObject()->SetStateBits(kStateFocusable | kStateChecked | kStateFocused);
    QAccessibleStateChangeEvent change(this, QAccessible::State());
    QAccessible::updateAccessibility(&change);
    if (m_parent)
        m_parent->OnButtonFocus(*this, true);
    update();
}

void CInstallerRadioButton::focusOutEvent(QFocusEvent* event)
{
    CWindowBase::focusOutEvent(event);
    GetAccessibleObject()->SetStateBits(kStateFocusable);
    if (m_parent)
        m_parent->OnButtonFocus(*this, false);
    update();
}

void CInstallerRadioButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Acts on the press, not the release, and the parent handles the command before the focus
    // moves.
    Press();
    setFocus(Qt::MouseFocusReason);
}

void CInstallerRadioButton::mouseReleaseEvent(QMouseEvent*) {}

} // namespace installer
