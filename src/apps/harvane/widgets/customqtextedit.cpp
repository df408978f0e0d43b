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
    // The plain setter: a cut text that looks like markup keeps its tags.
    setPlainText(text.left(maxLength));
    moveCursor(QTextCursor::End, QTextCursor::MoveAnchor);
}

void CustomQTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    runTrimmedMenu(std::unique_ptr<QMenu>(createStandardContextMenu()), event);
}

} // namespace harvane
