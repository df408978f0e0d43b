#pragma once

class QWidget;

namespace harvane {

/// The launcher's panes animate their height by moving the top edge at most this far a tick.
inline constexpr int kPaneStepPixels = 15;
inline constexpr int kPaneStepIntervalMs = 50;

/// One tick of a pane's height animation: moves the pane's top edge toward `targetHeight` by at
/// most `kPaneStepPixels`, keeping its bottom edge. Returns false, and moves nothing, when the pane
/// already has that height, so the caller stops its timer.
bool stepPaneHeight(QWidget* pane, int targetHeight);

} // namespace harvane
