#pragma once

#include "quenlolv/toolkit/skindlg.h"

#include "syncdialogs/base/dynamichotkeys.h"
#include "syncdialogs/base/localisation.h"
#include "syncdialogs/layout/controlneighbourhood.h"

namespace quenlolv {

/// A skinned dialog whose texts come from string resources and whose controls get hot-key
/// letters at run time: pressing Alt makes its skinned buttons underline theirs.
class CSkinDlgEx : public CSkinDlg,
                   public syncdialogs::CLocalisation,
                   public syncdialogs::CDynamicHotKeys
{
public:
    CSkinDlgEx(std::uint32_t templateId, QWidget* parent);

protected:
    /// Alt alone shows the hot keys; Alt and a letter goes to the hot-key table.
    void keyPressEvent(QKeyEvent* event) override;
    /// Alt and a letter: true when the table took it.
    bool AnswerSysChar(syncdialogs::CDynamicHotKeys& table, QKeyEvent* event);

    syncdialogs::CControlNeighbourhood m_neighbourhood;
};

} // namespace quenlolv
