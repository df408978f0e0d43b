#include "harvane/widgets/customqlineedit.h"

#include "harvane/widgets/trimmedmenu.h"

namespace harvane {

CustomQLineEdit::CustomQLineEdit(QWidget* parent)
    : QLineEdit(parent)
{}

void CustomQLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    runTrimmedMenu(std::unique_ptr<QMenu>(createStandardContextMenu()), event);
}

} // namespace harvane
