#pragma once

#include "syncdialogs/sheets/kavrelpropertypage.h"

namespace quenlo2 {

/// Which side wins when an entry was changed on both: it matters only for the data types that
/// are synchronised both ways, so the page is usable only while one of them is enabled.
class CAdvConflictPage : public syncdialogs::CKavrelPropertyPage
{
public:
    static constexpr std::uint32_t kPageId = 20506;
    static constexpr std::uint32_t kPhoneWins = 20663;
    static constexpr std::uint32_t kPcWins = 20664;

    /// `enable` is the children's state until the page is first shown.
    explicit CAdvConflictPage(bool enable);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;

    /// The conflict code: 0 (20663) or 1 (20664).
    int m_nConflict = 0;

protected:
    void RegisterControls() override;
    bool DoDataExchange(bool save) override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;

private:
    void Load();
    void Save();
    /// Whether any enabled data type is synchronised both ways.
    bool hasTwoWayType() const;
};

} // namespace quenlo2
