#pragma once

#include "platform/export.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace platform {
class ResourceModule;
}

namespace syncdialogs {

/// Gives a dialog and each of its controls the text of the string whose id is the dialog's
/// title id or the control's id. A string that is missing or empty leaves the text as it is.
class KAVREL_EXPORT CLocalisation
{
public:
    using ModuleHandle = const platform::ResourceModule*;

    /// The longest text taken from a string; longer strings are cut.
    static constexpr qsizetype kMaxText = 511;

    CLocalisation(QWidget* window, std::uint32_t titleId);
    virtual ~CLocalisation() = default;

    /// 0, and nothing kept, while there is no window; else 1.
    int SetResourceInstance(ModuleHandle module);
    /// Nothing until both the window and the module are there.
    void Localise();
    /// Always 1; nothing without a window.
    static int SetTextFromString(QWidget* window, ModuleHandle module, std::uint32_t id);

private:
    QPointer<QWidget> m_pWindow;
    std::uint32_t m_nTitleId = 0;
    ModuleHandle m_hResource = nullptr;
};

} // namespace syncdialogs
