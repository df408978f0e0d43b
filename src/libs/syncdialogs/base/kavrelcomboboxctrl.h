#pragma once

#include "platform/export.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

class QWidget;

namespace ostrel {
class CZeltComboBoxCtrl;
}

namespace syncdialogs {

/// How a dialog drives one of its combo boxes once the converter has skinned it. The inner
/// skinned box is made on first use; every operation answers its neutral value without it.
class KAVREL_EXPORT CKavrelComboBoxCtrl
{
public:
    CKavrelComboBoxCtrl();
    ~CKavrelComboBoxCtrl();
    CKavrelComboBoxCtrl(const CKavrelComboBoxCtrl&) = delete;
    CKavrelComboBoxCtrl& operator=(const CKavrelComboBoxCtrl&) = delete;

    /// False for no widget or one that is no combo box.
    bool Attach(QWidget* window);
    /// The new index, −1 when not attached.
    int AddString(const QString& text);
    int GetCurSel();
    int SetCurSel(int index);
    int GetCount();
    int GetLBTextLen(int index);
    /// Leaves `text` alone for index −1.
    void GetLBText(int index, QString& text);
    void ResetContent();
    QVariant GetItemData(int index);
    void SetItemData(int index, const QVariant& value);
    void SetFocus();
    QString GetEditText();
    /// The selected entry's text; the edit text without a selection, and always for a box that
    /// takes typed text.
    QString GetSelectedText();
    /// The first entry from `start` on whose text equals `text` exactly (letter case counts),
    /// selected; −1 with the selection unchanged.
    int SelectExact(int start, const QString& text);
    /// Selects the entry of that text, adding it when there is none.
    int SelectOrAdd(const QString& text);

    ostrel::CZeltComboBoxCtrl* inner();

private:
    std::unique_ptr<ostrel::CZeltComboBoxCtrl> m_combo;
};

} // namespace syncdialogs
