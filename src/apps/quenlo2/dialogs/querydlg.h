#pragma once

#include "syncdialogs/base/kavreldialog.h"

#include <QString>

#include <array>
#include <cstdint>

namespace quenlo2 {

/// The question that an engine puts to the user during a run: one or two lines, up to five
/// options of which one is chosen, and the answer buttons of a message box style word.
class CQueryDlg : public syncdialogs::CKavrelDialog
{
public:
    static constexpr std::uint32_t kTemplate = 2004;
    static constexpr std::uint32_t kHelpId = 20500;
    static constexpr int kOptionCount = 5;
    enum ControlId : std::uint32_t {
        kLine1 = 2536,
        kLine2 = 2537,
        kFirstOption = 2538,
        kFirstButton = 2543,
        kSecondButton = 2544,
        kThirdButton = 2545,
    };

    explicit CQueryDlg(QWidget* parent);

    /// Options given with gaps close up; call before DoModal.
    void SetQuery(const QString& line1, const QString& line2, const QString& title,
                  const std::array<QString, kOptionCount>& options, std::uint16_t style, bool beep);
    /// The value of the chosen option place.
    int GetSelectedValue() const { return m_nOptionValue[std::size_t(m_nSelected)]; }

    const std::array<QString, kOptionCount>& options() const { return m_strOption; }

protected:
    void RegisterControls() override;
    bool OnInitDialog() override;
    bool OnCommand(std::uint32_t id, std::uint16_t code) override;

private:
    void collapse(std::uint32_t id);
    /// Makes the dialog wider when an option's text is longer than its place, up to the
    /// screen's width.
    void widenToFitOptions();
    void setUpButtons();
    void readSelection();
    void OnFirstButton();
    void OnSecondButton();
    void OnThirdButton();
    /// Ends the dialog with the answer of the button at that place (0 to 2).
    void endWithButton(std::size_t place);

    QString m_strLine1;
    QString m_strLine2;
    QString m_strTitle;
    std::array<QString, kOptionCount> m_strOption;
    std::array<int, kOptionCount> m_nOptionValue{0, 1, 2, 3, 4};
    int m_nSelected = 0;
    std::uint16_t m_wStyle = 0;
    bool m_bBeep = false;
    std::array<int, 3> m_nButtonResult{2, 2, 2};
};

} // namespace quenlo2
