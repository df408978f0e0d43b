#pragma once

#include "syncdialogs/base/kavreldialog.h"
#include "syncdialogs/layout/controlneighbourhood.h"

#include <QString>

#include <array>
#include <cstdint>

namespace quenlo2 {

class COrgHelper;
class CSetupCollection;

/// The Organizer page's advanced settings: for each data type the section of the Organizer
/// file that holds it, chosen from the file's sections of that kind. OK stores the sections
/// only when every synchronised type has one that the file holds.
class CAdvOrgDialog : public syncdialogs::CKavrelDialog
{
public:
    static constexpr std::uint32_t kTemplateId = 20515;

    /// One data type's row.
    struct Row
    {
        std::uint32_t dataTypes;
        std::uint32_t label;
        std::uint32_t edit;
        std::uint32_t browseButton;
        std::int32_t sectionType;
        /// The section's index in the record, which is also the data type.
        int sectionIndex;
        /// The type's name in messages.
        std::uint32_t typeName;
    };
    static constexpr int kRowCount = 6;
    static const std::array<Row, kRowCount> kRows;

    explicit CAdvOrgDialog(QWidget* parent);

    void SetSetupCollection(CSetupCollection* setups) { m_pSetups = setups; }
    /// Borrowed from the page.
    void SetHelper(COrgHelper* helper) { m_pHelper = helper; }
    void OnBrowseSection(int row);

    /// The rows' texts: display names of sections, or what the user typed.
    std::array<QString, kRowCount> m_strSections;

protected:
    void RegisterControls() override;
    bool OnInitDialog() override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;
    void OnOK() override;

private:
    bool isEnabled(int row) const;
    void arrangeRows();
    void exchangeTexts(bool save);
    QString sectionNameOf(const QString& text) const;

    CSetupCollection* m_pSetups = nullptr;
    COrgHelper* m_pHelper = nullptr;
    syncdialogs::CControlNeighbourhood m_neighbourhood;
};

} // namespace quenlo2
