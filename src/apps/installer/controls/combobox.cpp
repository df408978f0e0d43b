#include "installer/controls/listbox.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/look.h"
#include "installer/controls/skinimage.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>

namespace installer {
namespace {

enum FaceState : int { kFaceNormal = 0, kFacePressed = 1, kFaceHot = 2 };
/// Faces by state: normal, pressed, hot; and the same for right to left.
constexpr int kFaces[3] = {755, 753, 754};
constexpr int kMirroredFaces[3] = {807, 805, 806};
/// The compact look's pieces by state: left cap, middle, right cap, and the caps of right to left.
constexpr int kLeftCaps[3] = {821, 823, 822};
constexpr int kMiddles[3] = {824, 825, 826};
constexpr int kRightCaps[3] = {827, 828, 829};
constexpr int kMirroredLeftCaps[3] = {830, 832, 831};
constexpr int kMirroredRightCaps[3] = {833, 834, 835};
constexpr int kListId = 0xBEEF;
constexpr int kDefaultListHeight = 60;
constexpr int kChoice = 1;

bool compactLook = false;

} // namespace

void CInstallerComboBox::SetCompactLook(bool on)
{
    compactLook = on;
}

CInstallerComboBox::CInstallerComboBox(CWindowBase* parent, const QRect& rect, int controlId)
    : CWindowBase(parent)
    , m_parent(parent)
    , m_font(QGuiApplication::font())
    , m_compact(compactLook)
{
    SetControlId(controlId);
    setGeometry(rect);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    CreateAccessible(0, QAccessible::ComboBox);
    m_list = std::make_unique<CInstallerListBox>(
        this, QRect(rect.left() + 8, rect.bottom() + 1, rect.width() - 16, kDefaultListHeight),
        kListId);
    m_list->ApplyReadingDirection();
    m_list->hide();
    show();
}

CInstallerComboBox::~CInstallerComboBox()
{
    // An open list closes while its box still exists: it gives the focus back and reports.
    if (m_list && m_list->isVisible())
        m_list->hide();
}

int CInstallerComboBox::AddItem(const QString& text, const QImage& image, int data)
{
    return m_list->AddItem(text, image, data);
}

int CInstallerComboBox::GetSelection(QString& text, int& data) const
{
    return m_list->GetSelection(text, data);
}

int CInstallerComboBox::Select(int index)
{
    const int chosen = m_list->Select(index);
    QString text;
    int data = 0;
    if (m_list->GetSelection(text, data) >= 0) {
        m_text = text;
        setWindowTitle(text);
        GetAccessibleObject()->SetName(text);
    }
    update();
    return chosen;
}

void CInstallerComboBox::SetFont(const QFont& font)
{
    m_font = font;
    m_list->SetFont(font);
}

void CInstallerComboBox::SetListHeight(int height)
{
    m_list->resize(m_list->width(), height);
}

void CInstallerComboBox::SetListWidth(int width)
{
    m_list->resize(width, m_list->height());
}

void CInstallerComboBox::ShowList(int index)
{
    const QPoint corner =
        mapToGlobal(QPoint(IsRightToLeft() ? width() - 8 - m_list->width() : 8, height() + 1));
    m_list->move(corner);
    m_list->show();
    m_list->raise();
    m_list->setFocus(Qt::PopupFocusReason);
    if (index != -1)
        m_list->Select(index);
}

bool CInstallerComboBox::Command(int id, int notification)
{
    if (id == kListClosed) {
        if (m_state != kFacePressed)
            m_listOpened = false;
        return true;
    }
    if (id != kListId || notification != kChoice)
        return false;
    int data = 0;
    m_list->GetSelection(m_text, data);
    update();
    setWindowTitle(m_text);
    GetAccessibleObject()->SetName(m_text);
    if (m_parent)
        m_parent->Command(ControlId(), kChoice);
    return true;
}

void CInstallerComboBox::SetFaceState(int state)
{
    if (m_state != state) {
        m_state = state;
        update();
    }
}

void CInstallerComboBox::focusInEvent(QFocusEvent* event)
{
    CWindowBase::focusInEvent(event);
    m_listOpened = false;
    GetAccessibleObject()->SetValue(QStringLiteral("To press, use spacebar. "));
    SetFaceState(kFaceHot);
}

void CInstallerComboBox::focusOutEvent(QFocusEvent* event)
{
    CWindowBase::focusOutEvent(event);
    GetAccessibleObject()->SetValue(QString());
    SetFaceState(kFaceNormal);
}

void CInstallerComboBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Down && !(event->modifiers() & Qt::AltModifier))
        || event->key() == Qt::Key_Space) {
        ShowList(-1);
        return;
    }
    CWindowBase::keyPressEvent(event);
}

void CInstallerComboBox::enterEvent(QEnterEvent* event)
{
    CWindowBase::enterEvent(event);
    if (m_state == kFaceNormal)
        SetFaceState(kFaceHot);
}

void CInstallerComboBox::leaveEvent(QEvent* event)
{
    CWindowBase::leaveEvent(event);
    SetFaceState(hasFocus() ? kFaceHot : kFaceNormal);
}

void CInstallerComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SetFaceState(kFacePressed);
}

void CInstallerComboBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_state != kFacePressed)
        return;
    SetFaceState(kFaceHot);
    if (m_listOpened) {
        m_listOpened = false;
        return;
    }
    ShowList(-1);
    m_listOpened = true;
}

bool CInstallerComboBox::PaintCompact(QPainter& painter)
{
    const int h = height();
    const bool mirrored = IsRightToLeft();
    const QImage left = SkinImage((mirrored ? kMirroredLeftCaps : kLeftCaps)[m_state]);
    const QImage middle = SkinImage(kMiddles[m_state]);
    const QImage right = SkinImage((mirrored ? kMirroredRightCaps : kRightCaps)[m_state]);
    if (left.isNull() || middle.isNull() || right.isNull())
        return false;
    const int rightWidth = 17;
    DrawSkinStretched(painter, QRect(0, 0, 9, h), left);
    DrawSkinStretched(painter, QRect(9, 0, width() - 9 - rightWidth, h), middle);
    DrawSkinStretched(painter, QRect(width() - rightWidth, 0, rightWidth, h), right);
    return true;
}

bool CInstallerComboBox::PaintFace(QPainter& painter)
{
    const QImage face = SkinImage((IsRightToLeft() ? kMirroredFaces : kFaces)[m_state]);
    if (face.isNull())
        return false;
    DrawSkinStretched(painter, rect(), face);
    return true;
}

void CInstallerComboBox::PaintBuiltIn(QPainter& painter)
{
    QStyleOptionComboBox option;
    option.initFrom(this);
    if (m_state == kFacePressed)
        option.state |= QStyle::State_Sunken | QStyle::State_On;
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
}

void CInstallerComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!(m_compact ? PaintCompact(painter) : PaintFace(painter)))
        PaintBuiltIn(painter);
    if (m_text.isEmpty())
        return;
    painter.setPen(ListTextColour());
    DrawLine(painter, this, rect().adjusted(12, 0, -32, 0), m_text, m_font);
}

} // namespace installer
