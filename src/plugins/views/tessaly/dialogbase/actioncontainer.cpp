/*
 * Ties the objects that can trigger one command to a single `Activated` signal. A helper template
 * connects each registered object's own signal directly to `Activated`, so a click, a menu choice
 * or a shortcut does not pass through `Trigger`. The setters for visibility, enabling and tool
 * tips walk the maps filled by registration, so they reach only what is registered by then.
 * `Trigger` is the way in for code, and it relies on the two flags that those setters keep.
 */
#include "tessaly/dialogbase/actioncontainer.h"

#include <QAbstractButton>
#include <QAction>
#include <QShortcut>

namespace {

/// Replaces the entry under `name`, moving the connection of its `signal` to `Activated`. The
/// signal belongs to `Sender`, which the stored objects are, or derive from.
template<typename Sender, typename Object, typename Signal>
void registerTrigger(CActionContainer* container, QMap<QString, Object*>& map, Object* object,
                     const QString& name, Signal signal)
{
    // The old connection goes first, so registering the same object twice under one name still
    // raises `Activated` once per use. A name not in the map gives null, and the cast passes null
    // through.
    if (auto* old = qobject_cast<Sender*>(map.value(name)))
        QObject::disconnect(old, signal, container, &CActionContainer::Activated);
    if (!object)
        return;
    map.insert(name, object);
    // `SetButton` takes any widget. One that is no QAbstractButton is stored and follows the
    // command's state, but it has no click to connect.
    if (auto* sender = qobject_cast<Sender*>(object))
        QObject::connect(sender, signal, container, &CActionContainer::Activated);
}

} // namespace

CActionContainer::CActionContainer(QObject* parent)
    : QObject(parent)
{}

void CActionContainer::AddToolTip(const QString& text, const QString& name)
{
    m_toolTips.insert(name, text);
}

void CActionContainer::SetAction(QAction* action, const QString& name)
{
    registerTrigger<QAction>(this, m_actions, action, name, &QAction::triggered);
}

void CActionContainer::SetButton(QWidget* button, const QString& name)
{
    registerTrigger<QAbstractButton>(this, m_buttons, button, name, &QAbstractButton::clicked);
}

void CActionContainer::SetShortcut(QShortcut* shortcut, const QString& name)
{
    registerTrigger<QShortcut>(this, m_shortcuts, shortcut, name, &QShortcut::activated);
}

void CActionContainer::SetWidget(QWidget* widget, const QString& name)
{
    if (widget)
        m_widgets.insert(name, widget);
}

void CActionContainer::SetToolTip(const QString& name, const QString& target)
{
    // The lookup tells a missing text from a stored empty one: an empty text is applied and so
    // clears the tool tips.
    const auto text = m_toolTips.constFind(name);
    if (text == m_toolTips.cend())
        return;

    if (target == kAll) {
        for (QAction* action : std::as_const(m_actions))
            if (action)
                action->setToolTip(*text);
        for (QWidget* button : std::as_const(m_buttons))
            if (button)
                button->setToolTip(*text);
        return;
    }
    if (QAction* action = m_actions.value(target))
        action->setToolTip(*text);
    if (QWidget* button = m_buttons.value(target))
        button->setToolTip(*text);
}

void CActionContainer::SetPrimaryToolTip(const QString& text)
{
    // The text must be stored first, as `SetToolTip` looks it up by name.
    AddToolTip(text, kPrimary);
    SetToolTip(kPrimary, kAll);
}

void CActionContainer::SetVisible(bool a_bVisible)
{
    m_visible = a_bVisible;
    for (QAction* action : std::as_const(m_actions))
        if (action)
            action->setVisible(a_bVisible);
    for (QWidget* button : std::as_const(m_buttons))
        if (button)
            button->setVisible(a_bVisible);
    for (QWidget* widget : std::as_const(m_widgets))
        if (widget)
            widget->setVisible(a_bVisible);
}

void CActionContainer::SetEnabled(bool a_bEnabled)
{
    m_enabled = a_bEnabled;
    for (QAction* action : std::as_const(m_actions))
        if (action)
            action->setEnabled(a_bEnabled);
    for (QWidget* button : std::as_const(m_buttons))
        if (button)
            button->setEnabled(a_bEnabled);
    for (QShortcut* shortcut : std::as_const(m_shortcuts))
        if (shortcut)
            shortcut->setEnabled(a_bEnabled);
}

void CActionContainer::Trigger()
{
    if (m_visible && m_enabled)
        emit Activated();
}
