/*
 * Looks up dialog templates in the language library and dresses an existing window with one.
 * BuildTemplateControls sets title, font and size first, then has a temporary QDialog built from
 * the template and reparents its children to the window, so the controls outlive that dialog.
 */
#include "quenlolv/toolkit/templatecontrols.h"

#include "syncdialogs/base/dialogenvironment.h"

#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/resources/resourcemodule.h"

#include <QAbstractButton>
#include <QDialog>

namespace quenlolv {
namespace {

/// A template font size beyond this is a pixel height in disguise; the dialogs' own size is used.
constexpr int kLargestPointSize = 72;
constexpr int kDefaultPointSize = 8;

} // namespace

std::optional<platform::DialogTemplate> LanguageTemplate(std::uint32_t id)
{
    // With no language library loaded the result is empty, just as for an unknown id.
    const platform::ResourceModule* language = syncdialogs::LanguageLibrary();
    return language ? language->dialog(id) : std::nullopt;
}

void BuildTemplateControls(QWidget& window, const platform::DialogTemplate& dialog,
                           const std::function<void(QAbstractButton*, std::uint32_t)>& command)
{
    window.setWindowTitle(dialog.caption);
    // Sizes of zero or below and sizes above 72 become 8, while 9 stays 9.
    const int pointSize = dialog.font.pointSize > 0 && dialog.font.pointSize <= kLargestPointSize
                              ? dialog.font.pointSize
                              : kDefaultPointSize;
    if (!dialog.font.family.isEmpty())
        window.setFont(QFont(dialog.font.family, pointSize));
    window.resize(platform::dialogUnitsToPixels(dialog.size));
    // The stock widgets of the template become the window's own.
    const std::unique_ptr<QDialog> built = ostrel::buildDialog(dialog);
    for (QObject* child : built->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget) {
            child->setParent(&window);
            continue;
        }
        // Both are read before the move because QWidget::setParent hides the widget and puts it at
        // the parent's origin.
        const QRect geometry = widget->geometry();
        const bool hidden = widget->isHidden();
        widget->setParent(&window);
        widget->setGeometry(geometry);
        widget->setVisible(!hidden);
        // The button is reported only after its move, so the callback sees it in its final place.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            command(button, ostrel::controlId(button));
    }
}

} // namespace quenlolv
