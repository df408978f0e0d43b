#pragma once

#include "harvane/widgets/contactslistui.h"

#include <QStringList>
#include <QWidget>

class QListWidgetItem;

namespace harvane {

/// A small frameless list of contacts, sorted without regard to case; Return or a double click
/// chooses the selected one.
class ContactsList : public QWidget, public Ui::ContactsListUI
{
    Q_OBJECT

public:
    explicit ContactsList(QWidget* parent = nullptr);

    /// Fills the list; entries of `taken` (same case) show greyed and cannot be chosen. The
    /// window becomes as wide as the widest entry plus 40 pixels and 250 pixels high.
    void setContacts(const QStringList& contacts, const QStringList& taken);
    /// The selected entries, trimmed.
    QStringList selection() const;

    bool event(QEvent* event) override;

signals:
    void Sig_Selected();

public slots:
    void doItemDoubleClicked(QListWidgetItem* lwi);
    void activateList();

protected:
    void paintEvent(QPaintEvent* event) override;
    /// The style polishes the list again each time the pop-up shows.
    void showEvent(QShowEvent* event) override;
};

} // namespace harvane
