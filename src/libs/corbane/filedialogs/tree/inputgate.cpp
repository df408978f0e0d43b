#include "corbane/filedialogs/tree/inputgate.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

namespace corbane {

InputGate::InputGate(QDialog& dialog, std::function<bool(const QWidget&)> isUsable)
    : m_dialog(dialog)
    , m_isUsable(std::move(isUsable))
{}

InputGate::~InputGate()
{
    setClosed(false);
}

void InputGate::setClosed(bool closed)
{
    if (std::exchange(m_closed, closed) == closed)
        return;
    if (closed)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool InputGate::eventFilter(QObject* watched, QEvent* event)
{
    const auto* const widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &m_dialog)
        return false;
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        m_dialog.reject();
        return true;
    }
    return isBlocked(*widget, *event);
}

bool InputGate::isBlocked(const QWidget& widget, QEvent& event) const
{
    switch (event.type()) {
    case QEvent::KeyPress:
        return true;
    case QEvent::ShortcutOverride:
        event.accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return !m_isUsable(widget);
    default:
        return false;
    }
}

} // namespace corbane
