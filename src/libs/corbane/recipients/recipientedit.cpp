#include "corbane/recipients/recipientedit.h"

#include <QKeyEvent>

void CRecipientEdit::mousePressEvent(QMouseEvent* event)
{
    const bool hadFocus = hasFocus();
    QLineEdit::mousePressEvent(event);
    if (hadFocus)
        selectAll();
}

void CRecipientEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        emit upPressed();
    else if (event->key() == Qt::Key_Down)
        emit downPressed();
    else if (event->key() == Qt::Key_Return)
        selectAll();

    QLineEdit::keyPressEvent(event);

    // Return picks a recipient here; it must not press one of the dialog's buttons as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}
