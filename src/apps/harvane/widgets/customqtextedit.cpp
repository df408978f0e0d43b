#include "harvane/widgets/customqtextedit.h"

#include "harvane/widgets/trimmedmenu.h"

#include <QTextCursor>

namespace harvane {

CustomQTextEdit::CustomQTextEdit(QWidget* parent)
    : QTextEdit(parent)
    , maxLength(-1)
{}

void CustomQTextEdit::doTextChanged()
{
    const QString text = toPlainText();
    if (maxLength < 0 || text.size() <= maxLength)
        return;
    // A character of two UTF-16 units at the limit goes whole, never half of it.
    qsizetype kept = maxLength;
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    // The plain setter: a cut text that looks like markup keeps its tags.
    setPlainText(text.left(kept));
    moveCursor(QTextCursor::End, QTextCursor::MoveAnchor);
}

void CustomQTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    runTrimmedMenu(std::unique_ptr<QMenu>(createStandardContextMenu()), event);
}

} // namespace harvane
