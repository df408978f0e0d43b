#pragma once

#include "platform/export.h"

#include <QObject>
#include <QString>

#include <memory>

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Parts;

    void OnInitDialog();
    void LoadContacts();
    void ShowContacts();
    void FillRecipientList();
    void OnCommand(int id);
    void AddEntries();
    void RemoveEntries();
    void ToggleGroup(QTreeWidgetItem* row);
    bool IsRecipientListed(const QString& name, const QString& value, int image);
    void MatchContactName(QTreeWidgetItem* recipient);
    void MarkUsed(QTreeWidgetItem* row, bool used);
    void UpdateButtons();
    void UpdateRefreshButton();
    void Refresh();
    void BuildResult();

    QString m_text;
    long m_addressFilter = 3;
    int m_nameOrder = 1;
    std::unique_ptr<Parts> m_parts;
};

} // namespace ostrel
