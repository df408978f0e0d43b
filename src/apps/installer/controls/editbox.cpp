/*
 * Wraps a QLineEdit so that it fits among the installer's own controls, passing text, size and
 * focus through to it.
 */
#include "installer/controls/editbox.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/look.h"

#include <QLineEdit>
#include <QResizeEvent>

namespace installer {
namespace {

constexpr int kMaxLength = 512;

} // namespace

CEditBox::CEditBox(CWindowBase* parent, int controlId)
    : CWindowBase(parent)
    , m_edit(new QLineEdit(this))
{
    SetControlId(controlId);
    setGeometry(100, 100, 300, 24);
    m_edit->setGeometry(0, 0, 300, 24);
    m_edit->setMaxLength(kMaxLength);
    m_edit->setFont(GetTextFont());
    if (IsRightToLeft())
        m_edit->setLayoutDirection(Qt::RightToLeft);
    // Focus given to the box lands in the inner edit, which takes the keys.
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    CAccessibleObject* accessible = CreateAccessible(1, QAccessible::EditableText);
    accessible->AddChildWindow(m_edit);
}

void CEditBox::SetText(const QString& text)
{
    // The base class's own text is left alone; GetText reads the edit, which cuts text at 512
    // characters.
    m_edit->setText(text);
}

void CEditBox::resizeEvent(QResizeEvent* event)
{
    m_edit->resize(event->size());
    CWindowBase::resizeEvent(event);
}

QString CEditBox::GetText() const
{
    return m_edit->text();
}

} // namespace installer
