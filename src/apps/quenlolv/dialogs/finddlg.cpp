/*
 * Moves the search text and the case flag between two public members and the dialog's controls.
 * OnInitDialog fills the controls from the members, and the find command copies them back before
 * it ends the dialog with IDOK. Any other way out leaves the members as the caller set them, so a
 * cancelled dialog changes nothing.
 */
#include "quenlolv/dialogs/finddlg.h"

#include "quenlolv/viewer/viewerstrings.h"

#include "ostrel/skin/skinmessages.h"
#include "syncdialogs/utilities/showhelp.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace quenlolv {

namespace {

constexpr std::uint32_t kButtonImage = 35006;
constexpr std::uint32_t kHelpButtonImage = 34015;
constexpr std::uint32_t kCancelButtonImage = 34005;
constexpr std::uint32_t kHelpCommand = 3528;

} // namespace

CFindDlg::CFindDlg(QWidget* parent)
    : CKavrelDialog(kTemplate, parent)
{}

void CFindDlg::RegisterControls()
{
    AddStaticText(kLabel, 0);
    AddButton(kFind, kButtonImage);
    AddCheckButton(kMatchCase);
    AddButton(kHelp, kHelpButtonImage);
    // Skinned like its neighbours, which show pictures, where its caption alone stood out.
    AddButton(kCancel, kCancelButtonImage);
}

bool CFindDlg::OnInitDialog()
{
    const bool result = CKavrelDialog::OnInitDialog();
    ArrangeDialogButtons(window(), int(kFind));
    // Must follow the base class's OnInitDialog and come before selectAll(), which selects the
    // text that this call puts into the edit.
    exchange(false);
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kText))) {
        edit->setFocus();
        edit->selectAll();
        // Return in the edit takes the same path as the find button, so the members are filled
        // before the dialog closes.
        QObject::connect(edit, &QLineEdit::returnPressed, this, [this] { OnCommand(kFind, 0); });
    }
    return result;
}

// With save true the controls go to the members, else the members go to the controls. A missing
// control reads as empty text or as no match for case.
void CFindDlg::exchange(bool save)
{
    auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kText));
    auto* check = qobject_cast<QAbstractButton*>(GetDlgItem(kMatchCase));
    if (save) {
        m_strText = edit ? edit->text() : QString();
        m_bMatchCase = check && check->isChecked();
    } else {
        if (edit)
            edit->setText(m_strText);
        // The skinned check box keeps its own state, which the message sets with the button's.
        if (check)
            ostrel::sendSkinMessage(check, ostrel::BM_SETCHECK, m_bMatchCase ? 1 : 0);
    }
}

bool CFindDlg::OnCommand(std::uint32_t id, std::uint16_t code)
{
    switch (id) {
    case kFind:
        exchange(true);
        EndDialog(syncdialogs::IDOK);
        return true;
    case kHelpCommand:
        return OnHelp();
    default:
        return CKavrelDialog::OnCommand(id, code);
    }
}

bool CFindDlg::OnHelp()
{
    syncdialogs::ShowHelp(kViewerHelpTopic, syncdialogs::kHelpTopic, window());
    return true;
}

} // namespace quenlolv
