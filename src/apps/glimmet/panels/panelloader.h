#pragma once

// Shows one dialog template after another inside a window, at the place of a placeholder control.

#include "platform/resources/resourcemodule.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace glimmet {

class CPanelLoader
{
public:
    static constexpr int kNoPlaceholder = -1;

    CPanelLoader() = default;
    Q_DISABLE_COPY_MOVE(CPanelLoader)

    /// Replaces the controls of the last panel (with `clear`) by those of the template, placed
    /// from the placeholder's top-left corner, which is hidden; at the host's origin when the host
    /// has no such placeholder. False when the module has no such template.
    bool ShowPanel(QWidget* host, const platform::ResourceModule* module, std::uint32_t templateId,
                   int placeholderId, bool clear);

    /// The control of that id that the last panels made; null when there is none.
    QWidget* Control(int id) const;
    /// The placeholder's rectangle in the host, measured from its left edge, or the host's origin.
    QRect Area() const { return m_area; }

private:
    void clearControls();

    std::vector<QPointer<QWidget>> m_controls;
    QRect m_area;
};

} // namespace glimmet
