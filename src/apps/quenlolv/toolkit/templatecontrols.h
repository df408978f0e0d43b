#pragma once

#include "platform/resources/dialogtemplate.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QAbstractButton;

namespace quenlolv {

/// The template of a dialog or page of the language library; none when it has no such one.
std::optional<platform::DialogTemplate> LanguageTemplate(std::uint32_t id);

/// Gives the window the template's title, font, size and controls; each button of the template
/// is handed to `command` with its control id.
void BuildTemplateControls(QWidget& window, const platform::DialogTemplate& dialog,
                           const std::function<void(QAbstractButton*, std::uint32_t)>& command);

} // namespace quenlolv
