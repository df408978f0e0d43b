#pragma once

#include "platform/export.h"
#include "platform/resources/dialogtemplate.h"

#include <QDialog>

#include <memory>

namespace ostrel {

/// A dialog of stock widgets made from a template: each control at the template's pixels with
/// its id, style and text, in tab order of the items; a control with WS_GROUP starts a new
/// button group. EndDialog is QDialog::done.
KAVREL_EXPORT std::unique_ptr<QDialog> buildDialog(const platform::DialogTemplate& dialog,
                                                   QWidget* parent = nullptr);

/// The control of that id within a dialog, or null.
KAVREL_EXPORT QWidget* dialogItem(const QWidget* dialog, std::uint32_t id);

} // namespace ostrel
