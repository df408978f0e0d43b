#pragma once

#include "ostrel/recipients/recipientrules.h"

#include "platform/export.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QDialog;
class QTreeWidgetItem;
class QWidget;

namespace ostrel {

/// The recipient picker: the contacts of every connected phone on the left, a row's recipients
/// on the right; OK gives the right side as one recipient text.
class KAVREL_EXPORT CSeRecipentDlg : public QObject
{
public:
    CSeRecipentDlg();
    ~CSeRecipentDlg() override;

    /// The field's row text before, the result after IDOK.
    void SetText(const QString& text) { m_text = text; }
    const QString& GetText() const { return m_text; }
    /// Bit 0 e-mail addresses, bit 1 phone numbers.
    void SetAddressFilter(long filter) { m_addressFilter = filter; }
    /// IDOK or IDCANCEL.
    int DoModal(QWidget* owner);
    /// The dialog while DoModal runs.
    QDialog* Dialog() const;

    /// The picture of an entry by its sub-type: a phone number's, or an e-mail address's.
    static int NumberTypeImage(std::uint32_t subType);
    /// The label of an entry by its sub-type, followed by ":".
    static QString EntryTypeLabel(std::uint32_t subType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Parts;
    /// What a list tells the dialog: a key pressed in it, its rows activated, or its selection
    /// changed.
    struct ListNotify
    {
        enum Code { KeyDown, ItemActivate, ItemChanged } code;
        int key = 0;
    };
    /// A row of the contact list that holds a recipient, and its picture; no row when none does.
    struct FoundEntry
    {
        QTreeWidgetItem* row = nullptr;
        int image = -1;
    };

    void OnInitDialog();
    void OnCommand(int id);
    void OnClose();
    void OnHelp();
    bool OnAvailableNotify(const ListNotify& notify);
    bool OnSelectedNotify(const ListNotify& notify);
    bool OnContactListPress(const QPoint& position);
    /// The contact list takes the focus: no recipient stays selected, and the contact under the
    /// focus is selected when none is.
    void OnContactListFocus();
    /// The recipient list takes the focus: no contact stays selected, and a recipient is
    /// selected when none is.
    void OnRecipientListFocus();

    void LoadContacts();
    void ShowContacts();
    QTreeWidgetItem* AddContactRow(std::size_t contact);
    void ExpandRow(QTreeWidgetItem* row);
    void CollapseRow(QTreeWidgetItem* row);
    void ActivateSelectedRows();
    void AddEntry(QTreeWidgetItem* row);
    void RemoveEntries();
    FoundEntry FindContactEntry(const QString& name, const QString& value, int image);
    bool IsRecipientListed(const QString& name, const QString& value, int image);
    std::vector<NameAndAddress> SplitRecipients() const;
    void FillRecipientList();
    void MatchContactName(QTreeWidgetItem* recipient);
    void MatchRecipientsToContacts();
    void MarkUsed(QTreeWidgetItem* row, bool used);
    void UpdateAddButton();
    void EnableOkWhenListed();
    void UpdateRefreshButton();
    void Refresh();
    void BuildResult();

    QString m_text;
    long m_addressFilter = 3;
    int m_nameOrder = 1;
    std::unique_ptr<Parts> m_parts;
};

} // namespace ostrel
