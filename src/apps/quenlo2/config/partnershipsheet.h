#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quenlo2 {

class CSetupCollection;

/// The result that a wizard gives when it was finished.
inline constexpr int kWizardFinish = 12325;
/// The code with which a running sheet is cancelled from outside.
inline constexpr int kCloseSheetCancel = 5;

/// A partnership's wizard or settings sheet as the configuration runs it. Its pages store only
/// into the setup collection that it was made for; the configuration reads their choices after
/// the sheet has ended, saves the records, or puts the old settings back.
class IPartnershipSheet
{
public:
    virtual ~IPartnershipSheet() = default;

    /// Runs the sheet until the user ends it: kWizardFinish for a finished wizard, IDOK (or 0)
    /// for a confirmed settings sheet, IDCANCEL (2) for a cancelled one.
    virtual int DoModal() = 0;
    /// Ends a running sheet from outside: cancelled for kCloseSheetCancel, else the sheet's
    /// button of that index is pressed.
    virtual void Close(int code) = 0;

    /// For a wizard whose PC application the administrator locked: the PC application page's
    /// step without a window, which records the application and adds its page. -1 keeps the
    /// wizard from being shown.
    virtual int AdvanceLockedSelection() = 0;
    /// The data types that the page of the partnership's PC application supports; none when the
    /// sheet holds no page for it.
    virtual std::optional<std::uint32_t> PimPageDataTypes() const = 0;
    /// The final page's synchronise-now choice; none without a final page.
    virtual std::optional<bool> SynchroniseNowChoice() const = 0;
    /// The PC application page's repeat box; none without that page.
    virtual std::optional<bool> RepeatChoice() const = 0;
    /// The data type page's reset choice.
    virtual bool RestartChoice() const = 0;
};

/// What the configuration asks a sheet for.
struct SheetRequest
{
    enum class Kind { Wizard, Settings };

    Kind kind = Kind::Wizard;
    QWidget* owner = nullptr;
    CSetupCollection* setups = nullptr;
    /// Whether the administrator locked the PC application (wizard).
    bool pimLocked = false;
    /// The phone's data types less those that the administrator switched off: the settings
    /// sheet shows the pages of those that the PC application has too.
    std::uint32_t shownDataTypes = 0;
    /// The title and caption strings of the partnership's PC application page (settings).
    std::uint32_t pimPageTemplate = 0;
    std::uint32_t pimPageCaption = 0;
};

/// The pages of the partnership: makes the sheets, and sets the property maps of a PC
/// application as its page does.
class IPartnershipPages
{
public:
    virtual ~IPartnershipPages() = default;

    /// None when no sheet of that kind can be made.
    virtual std::unique_ptr<IPartnershipSheet> MakeSheet(const SheetRequest& request) = 0;
    /// The property maps of the PC application's page for that version; E_FAIL without one.
    virtual std::int32_t SetupPropertyMaps(std::uint16_t pimApplication, int version,
                                           CSetupCollection& setups) = 0;
};

/// The pages of this program, or null while it has none. Not owned.
IPartnershipPages* GetPartnershipPages();
void SetPartnershipPages(IPartnershipPages* pages);

} // namespace quenlo2
