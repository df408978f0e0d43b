/*
 * Shows the hint as ordinary text of the field and tells it from a real name by m_hintShown, which
 * starts true and never becomes true again. Key presses, paste, drops and input method events each
 * end the hint state before the base class handles them, so new text does not mix with the hint.
 */
#include "rostik/editor/nameedit.h"

#include <QApplication>
#include <QInputMethodEvent>

CNameEdit::CNameEdit(QWidget* parent)
    : QLineEdit(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CNameEditClass"));
    resize(400, 300);
}

void CNameEdit::clearHint()
{
    // Without this return, each further key press would erase what was typed before it.
    if (!m_hintShown)
        return;
    QLineEdit::setText({});
    setTextColour(Qt::black);
    m_hintShown = false;
}

QString CNameEdit::enteredText() const
{
    return m_hintShown ? QString() : text();
}

void CNameEdit::setEnteredText(const QString& text)
{
    // Ending the hint state first makes enteredText return the new text; an empty text ends it
    // too.
    clearHint();
    setText(text);
}

void CNameEdit::paste()
{
    clearHint();
    QLineEdit::paste();
}

void CNameEdit::keyPressEvent(QKeyEvent* event)
{
    clearHint();
    QLineEdit::keyPressEvent(event);
}

void CNameEdit::paintEvent(QPaintEvent* event)
{
    // The hint arrives through plain setText, so its grey colour is applied at paint time.
    if (m_hintShown) {
        setTextColour(Qt::gray);
        setModified(false);
    }
    QLineEdit::paintEvent(event);
}

void CNameEdit::dropEvent(QDropEvent* event)
{
    clearHint();
    QLineEdit::dropEvent(event);
}

void CNameEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_hintShown) {
        selectAll();
        del();
        setTextColour(Qt::black);
        m_hintShown = false;
    }
    QLineEdit::inputMethodEvent(event);
}

void CNameEdit::setTextColour(const QColor& colour)
{
    // The hint is grey in every state; a typed name keeps the style's colour for a disabled
    // field, so that a locked editor looks locked.
    const QColor disabled =
        colour == Qt::gray ? colour
                           : QApplication::palette(this).color(QPalette::Disabled, QPalette::Text);
    QPalette colours = palette();
    // A palette change repaints, so one is made only when a colour differs.
    if (colours.color(QPalette::Active, QPalette::Text) == colour
        && colours.color(QPalette::Inactive, QPalette::Text) == colour
        && colours.color(QPalette::Disabled, QPalette::Text) == disabled)
        return;
    colours.setColor(QPalette::Active, QPalette::Text, colour);
    colours.setColor(QPalette::Inactive, QPalette::Text, colour);
    colours.setColor(QPalette::Disabled, QPalette::Text, disabled);
    setPalette(colours);
}
