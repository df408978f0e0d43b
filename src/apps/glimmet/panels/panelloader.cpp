/*
 * Builds the controls of a dialog template on a host widget and finds them again by control id.
 * They are kept as guarded pointers, which turn null when a widget is deleted elsewhere. Controls
 * of earlier calls stay unless a call clears them, and for a repeated id the earliest living one
 * is found.
 */
#include "glimmet/panels/panelloader.h"

#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/skin/placement.h"
#include "ostrel/skin/skinmessages.h"
#include "ostrel/skin/zeltwindow.h"

#include <QPushButton>

namespace glimmet {

namespace {

constexpr std::uint32_t kVisible = 0x10000000;
constexpr std::uint32_t kDisabled = 0x08000000;
constexpr std::uint32_t kDefaultButton = 0x1;
constexpr std::uint32_t kButtonKind = 0xF;

bool isPushButton(const platform::DialogItem& item)
{
    // The low four bits of a button's style give its kind: 0 is a plain push button and 1 the
    // default one, while a check box, such as kind 3, fails the test.
    return item.className.compare(u"Button", Qt::CaseInsensitive) == 0
           && (item.style & kButtonKind) <= kDefaultButton;
}

} // namespace

bool CPanelLoader::ShowPanel(QWidget* host, const platform::ResourceModule* module,
                             std::uint32_t templateId, int placeholderId, bool clear)
{
    // Clearing comes before the checks, so a call that then fails still leaves the earlier
    // controls deleted.
    if (clear)
        clearControls();
    const std::optional<platform::DialogTemplate> panel =
        module ? module->dialog(templateId) : std::nullopt;
    if (!host || !panel)
        return false;
    m_area = QRect(QPoint(0, 0), host->size());
    if (QWidget* placeholder = placeholderId == kNoPlaceholder
                                   ? nullptr
                                   : ostrel::dialogItem(host, std::uint32_t(placeholderId))) {
        m_area = ostrel::childGeometry(placeholder);
        placeholder->hide();
    }
    for (const platform::DialogItem& item : panel->items) {
        if (item.className.isEmpty())
            continue;
        QWidget* widget = ostrel::createStockWidget(item.className, item.style, item.text, host);
        // Template positions count from the panel's corner: a control at pixel 10, 20 with a
        // placeholder at 100, 50 lands at 110, 70.
        ostrel::placeChild(
            widget, platform::dialogUnitsToPixels(item.rectangle).translated(m_area.topLeft()));
        ostrel::setControlId(widget, std::uint32_t(item.id));
        widget->setEnabled((item.style & kDisabled) == 0);
        // The kind test also guards the cast, since the default bit is set in other button kinds
        // and means something else in other classes.
        if (isPushButton(item) && (item.style & kDefaultButton))
            static_cast<QPushButton*>(widget)->setDefault(true);
        widget->setVisible((item.style & kVisible) != 0);
        m_controls.emplace_back(widget);
    }
    return true;
}

QWidget* CPanelLoader::Control(int id) const
{
    for (const QPointer<QWidget>& control : m_controls) {
        if (control && ostrel::controlId(control) == std::uint32_t(id))
            return control;
    }
    return nullptr;
}

void CPanelLoader::clearControls()
{
    // Deleting null does nothing, so controls that are already gone are passed over.
    for (const QPointer<QWidget>& control : m_controls)
        delete control.data();
    m_controls.clear();
}

} // namespace glimmet
