#include "messageboxoptions.h"

#include "syncdialogs/base/windowplacement.h"
#include "syncdialogs/utilities/showhelp.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>

namespace fenlow {
namespace {

constexpr int kNoHelp = -1;
/// The text styles of the converter: the box's text is the dialog's ordinary text.
constexpr int kTextFont = 0;

QString standardText(const char* text)
{
    return QCoreApplication::translate("QPlatformTheme", text);
}

} // namespace

CMessageBoxOptions::CMessageBoxOptions(QWidget* parent, const QString& caption, const QString& text,
                                       const QString& checkText, int style, int helpTopic)
    : CKavrelDialog(kTemplateId, parent)
    , m_caption(caption)
    , m_text(text)
    , m_checkText(checkText)
    , m_style(style)
    , m_helpTopic(helpTopic)
{}

void CMessageBoxOptions::RegisterControls()
{
    AddStaticText(kTextId, kTextFont);
    // The box's text is the caller's: the box is skinned when it is given.
    AddCheckButton(kCheckBoxId, true);
}

bool CMessageBoxOptions::OnInitDialog()
{
    CKavrelDialog::OnInitDialog();
    window()->setWindowTitle(m_caption);
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(kTextId))) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setText(m_text);
    }
    if (!m_checkText.isEmpty())
        SetSkinnedControlText(kCheckBoxId, m_checkText);
    ShowDlgItem(kCheckBoxId, !m_checkText.isEmpty());
    ShowDlgItem(9, m_helpTopic != kNoHelp);
    SetUpButtons();
    return true;
}

void CMessageBoxOptions::SetUpButtons()
{
    auto* first = qobject_cast<QAbstractButton*>(GetDlgItem(kFirstButtonId));
    auto* second = qobject_cast<QAbstractButton*>(GetDlgItem(kSecondButtonId));
    if (!first || !second)
        return;
    switch (m_style) {
    case kStyleYesNo:
        break;
    case kStyleOkCancel:
        first->setText(standardText("OK"));
        second->setText(standardText("Cancel"));
        break;
    default:
        first->setText(standardText("OK"));
        ShowDlgItem(kSecondButtonId, false);
        break;
    }
    first->setFocus();
}

bool CMessageBoxOptions::OnCommand(std::uint32_t id, std::uint16_t code)
{
    const bool yesNo = m_style == kStyleYesNo;
    if (id == kFirstButtonId) {
        ReadCheckBox();
        EndDialog(yesNo ? syncdialogs::IDYES : syncdialogs::IDOK);
        return true;
    }
    if (id == kSecondButtonId) {
        ReadCheckBox();
        EndDialog(yesNo ? syncdialogs::IDNO : syncdialogs::IDCANCEL);
        return true;
    }
    return CKavrelDialog::OnCommand(id, code);
}

void CMessageBoxOptions::ReadCheckBox()
{
    if (auto* check = qobject_cast<QAbstractButton*>(GetDlgItem(kCheckBoxId)))
        m_checked = check->isChecked();
}

bool CMessageBoxOptions::OnHelp()
{
    if (m_helpTopic != kNoHelp)
        syncdialogs::ShowHelp(std::uint32_t(m_helpTopic), syncdialogs::kHelpTopic, window());
    return true;
}

int ShowMessageBoxOptions(std::int32_t parentWindow, const QString& caption, const QString& text,
                          const QString& checkText, int style, bool* checked, int helpTopic)
{
    // A parent window of another process is out of reach: the box then stands on its own.
    CMessageBoxOptions box(syncdialogs::FindParentWindow(parentWindow), caption, text, checkText,
                           style, helpTopic);
    int answer = box.DoModal();
    if (answer < 0)
        answer = style == kStyleYesNo ? syncdialogs::IDNO : syncdialogs::IDCANCEL;
    if (checked)
        *checked = box.IsChecked();
    return answer;
}

} // namespace fenlow
