#pragma once

#include <QWidget>

#include <cstdint>
#include <span>
#include <vector>

namespace quenlo2 {

/// How far ShiftChildControls moves a dialog's controls, and which of them it leaves alone.
struct ShiftRecord
{
    /// Pixels added to the left and right edges.
    int horizontal = 0;
    /// Pixels added to the top and bottom edges.
    int vertical = 0;
    /// The control ids that stay where they are; may be empty.
    std::span<const std::uint32_t> excluded;
};

/// The controls that the dialog's template made: its direct children that carry a control id.
/// The inner widgets of a control (a combo box's edit, a group's buttons) are none of them, nor
/// is a window of its own.
std::vector<QWidget*> TemplateControls(const QWidget* dialog);

/// Moves every control of the dialog's template by the record's offsets, except the excluded
/// ones; each keeps its size.
void ShiftChildControls(const QWidget* dialog, const ShiftRecord& shift);

} // namespace quenlo2
