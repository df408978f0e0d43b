/*
 * Collects a dialog's template controls and moves them one by one by a common offset, passing over
 * those whose id is excluded.
 */
#include "quenlo2/dialogs/shiftchildcontrols.h"

#include "ostrel/skin/skinmessages.h"

#include <algorithm>

namespace quenlo2 {

namespace {

void ShiftChildControlProc(QWidget* child, const ShiftRecord& shift)
{
    const std::uint32_t id = ostrel::controlId(child);
    if (std::find(shift.excluded.begin(), shift.excluded.end(), id) != shift.excluded.end())
        return;
    // Positions are relative to the parent: with horizontal 10 and vertical -4, a control at (20,
    // 30) lands at (30, 26).
    child->move(child->pos() + QPoint(shift.horizontal, shift.vertical));
}

} // namespace

std::vector<QWidget*> TemplateControls(const QWidget* dialog)
{
    std::vector<QWidget*> controls;
    if (!dialog)
        return controls;
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && ostrel::controlId(child) != 0)
            controls.push_back(child);
    }
    return controls;
}

void ShiftChildControls(const QWidget* dialog, const ShiftRecord& shift)
{
    for (QWidget* child : TemplateControls(dialog))
        ShiftChildControlProc(child, shift);
}

} // namespace quenlo2
