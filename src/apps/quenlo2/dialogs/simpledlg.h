#pragma once

#include "syncdialogs/base/kavreldialog.h"

#include <QIcon>

class IProgress3;

namespace quenlo2 {

/// The small window that shows a run without the main window: one text and Cancel, which
/// tells the progress sink to abort. It has a taskbar button of its own.
class CSimpleDlg : public syncdialogs::CKavrelDialog
{
public:
    static constexpr std::uint32_t kTemplate = 2005;
    /// Its template lies below the help ids' base, so F1 opens the main window's topic.
    static constexpr std::uint32_t kHelpId = 20500;
    static constexpr std::uint32_t kCancelButton = 2504;
    static constexpr std::uint32_t kText = 2546;
    static constexpr std::uint32_t kIcon = 2042;
    static constexpr std::uint32_t kCancelImage = 34005;

    /// `parent` is only where the window belongs; it is shown as a window of its own.
    explicit CSimpleDlg(QWidget* parent);

    /// The sink that Cancel aborts; not owned.
    void SetOwner(IProgress3* owner) { m_pOwner = owner; }
    bool IsCancelled() const { return m_nCancel != 0; }

protected:
    void RegisterControls() override;
    bool OnInitDialog() override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;
    /// Escape cancels the run as the button does; the window stays until the run ends.
    void OnCancel() override;

private:
    void OnCancelButton();

    int m_nCancel = 0;
    IProgress3* m_pOwner = nullptr;
    QIcon m_icon;
};

} // namespace quenlo2
