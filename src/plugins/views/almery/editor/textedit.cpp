/*
 * Cuts the text back to the limit after each change.
 */
#include "almery/editor/textedit.h"

#include <QTextCursor>

CTextEdit::CTextEdit(QWidget* parent)
    : QTextEdit(parent)
{}

void CTextEdit::setMaxLength(int length)
{
    // Without this, a second call would connect the slot twice.
    disconnect(this, &QTextEdit::textChanged, this, &CTextEdit::doTextChanged);
    connect(this, &QTextEdit::textChanged, this, &CTextEdit::doTextChanged);
    m_maxLength = length;
    doTextChanged();
}

void CTextEdit::doTextChanged()
{
    const QString text = toPlainText();
    if (m_maxLength < 0 || text.size() <= m_maxLength)
        return;
    // Emits textChanged again; the nested call finds the text short enough and returns. The cursor
    // is back at the start afterwards, hence the move to the end.
    setPlainText(text.left(m_maxLength));
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
}
