#include "harvane/calendar/customaction.h"

namespace harvane {

CustomAction::CustomAction(const QString& text, QObject* parent)
    : QAction(text, parent)
{}

void CustomAction::doTriggered()
{
    emit Sig_itemActivated(index);
}

} // namespace harvane
