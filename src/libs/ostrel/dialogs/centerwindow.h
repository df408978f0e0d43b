#pragma once

#include "platform/export.h"

class QWidget;

namespace ostrel {

/// Moves a window, keeping its size, to the centre of `reference`: for a child window within its
/// parent, else over the reference when it is visible and not minimised, otherwise over the work
/// area; kept inside that area. Without a reference, a child centres on its parent and a window
/// on its owner. False for no window.
KAVREL_EXPORT bool CenterWindow(QWidget* window, QWidget* reference = nullptr);

} // namespace ostrel
