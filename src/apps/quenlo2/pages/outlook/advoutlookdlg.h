#pragma once

#include "quenlo2/pages/outlook/folderdata.h"

#include "syncdialogs/base/kavreldialog.h"
#include "syncdialogs/layout/controlneighbourhood.h"

#include <array>
#include <cstdint>

namespace mapi {
class CMapiHelper;
}

namespace quenlo2 {

class CSetupCollection;

/// Chooses, kind of data by kind, the Outlook folder that a partnership synchronises: one row
/// each for the calendar, to-do items, contacts, notes and e-mail, with the folder's path and a
/// Browse button. Rows of data the partnership cannot synchronise are hidden, rows of data it
/// does not synchronise disabled. The Outlook record changes only on OK.
class CAdvOutlookDlg : public syncdialogs::CKavrelDialog
{
public:
    static constexpr std::uint32_t kTemplateId = 20529;

    /// The rows, top to bottom.
    enum Row { kCalendarRow, kToDoRow, kContactsRow, kNotesRow, kEmailRow, kRowCount };

    /// What tells one row from another.
    struct RowControls
    {
        /// The data-type bits that the neighbourhood shows the row for.
        std::uint32_t types;
        std::uint32_t label;
        std::uint32_t edit;
        std::uint32_t browse;
        /// The folder browser's kind.
        std::uint16_t browseKind;
        /// The flag that finds the row's folder in the record, and the one a new folder gets.
        std::uint16_t findFlag;
        std::uint16_t addFlag;
    };
    static const std::array<RowControls, kRowCount> kRows;

    /// `helper` is logged on for as long as the dialog runs; both stay the caller's.
    CAdvOutlookDlg(CSetupCollection* setups, mapi::CMapiHelper* helper, QWidget* parent);

protected:
    void RegisterControls() override;
    bool OnInitDialog() override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;
    void OnOK() override;

private:
    /// The data types that the partnership can synchronise here: the phone's and the PC
    /// application's, less those the administrator switched off.
    std::uint32_t visibleTypes() const;
    void arrangeRows();
    bool isRowEnabled(Row row) const;
    void enableRows();
    /// The Outlook record's folders into the rows, or (`store`) the rows into the record.
    void ExchangeFolders(bool store);
    void loadFolders();
    void storeFolders();
    bool ValidateFolders();
    void OnBrowseCalendar();
    void OnBrowseToDo();
    void OnBrowseContacts();
    void OnBrowseNotes();
    void OnBrowseEmail();
    /// Lets the user choose the row's folder in the browser; the record waits for OK.
    void browseRow(Row row);
    void showRowTexts();
    void takeRowTexts();

    CSetupCollection* m_pSetups;
    mapi::CMapiHelper* m_pHelper;
    std::array<QString, kRowCount> m_rowTexts;
    std::array<CFolderData, kRowCount> m_rowFolders;
    CFolderDataArray m_browsedFolders;
    syncdialogs::CControlNeighbourhood m_neighbourhood;
};

} // namespace quenlo2
