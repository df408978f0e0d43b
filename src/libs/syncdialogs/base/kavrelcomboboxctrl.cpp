/*
 * Wraps a skinned combo box that is created on first use and bound to a window by Attach. Each
 * operation goes through inner() and first checks that it has a combo box, so calls made before a
 * successful Attach give -1, 0, an empty value or no effect. The text and selection helpers at the
 * end build on these guarded calls and need few checks of their own.
 */
#include "syncdialogs/base/kavrelcomboboxctrl.h"

#include "ostrel/controls/comboboxctrl.h"

#include <QComboBox>
#include <QLineEdit>

namespace syncdialogs {

CKavrelComboBoxCtrl::CKavrelComboBoxCtrl() = default;
CKavrelComboBoxCtrl::~CKavrelComboBoxCtrl() = default;

// Never null, but its comboBox() may be, which is what the callers test.
ostrel::CZeltComboBoxCtrl* CKavrelComboBoxCtrl::inner()
{
    if (!m_combo)
        m_combo = std::make_unique<ostrel::CZeltComboBoxCtrl>();
    return m_combo.get();
}

bool CKavrelComboBoxCtrl::Attach(QWidget* window)
{
    return inner()->SubclassWindow(window);
}

int CKavrelComboBoxCtrl::AddString(const QString& text)
{
    return inner()->comboBox() ? inner()->AddItem(text) : -1;
}

int CKavrelComboBoxCtrl::GetCurSel()
{
    return inner()->comboBox() ? inner()->GetCurSel() : -1;
}

int CKavrelComboBoxCtrl::SetCurSel(int index)
{
    return inner()->comboBox() ? inner()->SetCurSel(index) : -1;
}

int CKavrelComboBoxCtrl::GetCount()
{
    return inner()->comboBox() ? inner()->GetCount() : 0;
}

int CKavrelComboBoxCtrl::GetLBTextLen(int index)
{
    // A negative length from the control is reported as 0.
    return inner()->comboBox() ? std::max(inner()->GetLBTextLen(index), 0) : 0;
}

void CKavrelComboBoxCtrl::GetLBText(int index, QString& text)
{
    // For index -1 or without a box the caller's text stays as it was.
    if (index != -1 && inner()->comboBox())
        inner()->GetLBText(index, text);
}

void CKavrelComboBoxCtrl::ResetContent()
{
    if (inner()->comboBox())
        inner()->ResetContent();
}

QVariant CKavrelComboBoxCtrl::GetItemData(int index)
{
    QComboBox* box = inner()->comboBox();
    return box ? box->itemData(index) : QVariant(0);
}

void CKavrelComboBoxCtrl::SetItemData(int index, const QVariant& value)
{
    if (QComboBox* box = inner()->comboBox())
        box->setItemData(index, value);
}

void CKavrelComboBoxCtrl::SetFocus()
{
    if (QComboBox* box = inner()->comboBox())
        box->setFocus();
}

QString CKavrelComboBoxCtrl::GetEditText()
{
    QComboBox* box = inner()->comboBox();
    return box ? box->currentText() : QString();
}

QString CKavrelComboBoxCtrl::GetSelectedText()
{
    // A box that takes typed text answers what it shows, which the user may have typed over.
    if (QComboBox* box = inner()->comboBox(); box && box->isEditable())
        return box->currentText();
    const int selection = GetCurSel();
    // Without a selection the shown text is the answer.
    if (selection < 0)
        return GetEditText();
    QString text;
    GetLBText(selection, text);
    return text;
}

// Searches from the start index to the end without wrapping, and the match is case-sensitive. With
// entries "a", "b", "a", a start of 1 selects index 2; a negative start counts as 0.
int CKavrelComboBoxCtrl::SelectExact(int start, const QString& text)
{
    const int count = GetCount();
    for (int index = std::max(start, 0); index < count; ++index) {
        QString entry;
        GetLBText(index, entry);
        if (entry == text)
            return SetCurSel(index);
    }
    return -1;
}

// An entry that exists is selected and not added again. Without a box the search finds nothing and
// AddString gives -1, which is passed on.
int CKavrelComboBoxCtrl::SelectOrAdd(const QString& text)
{
    const int found = SelectExact(0, text);
    if (found >= 0)
        return found;
    const int added = AddString(text);
    return added >= 0 ? SetCurSel(added) : -1;
}

} // namespace syncdialogs
