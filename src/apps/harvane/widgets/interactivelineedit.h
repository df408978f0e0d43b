#pragma once

#include "harvane/widgets/customqlineedit.h"

#include <QStringList>

namespace harvane {

class ContactsList;

/// A line of recipients divided by a separator. While the user types, the contacts that hold
/// the fragment after the last separator (three characters or more, any case) show in a list
/// below the field; the one chosen takes the fragment's place, followed by the separator.
class InteractiveLineEdit : public CustomQLineEdit
{
    Q_OBJECT

public:
    explicit InteractiveLineEdit(QWidget* parent = nullptr);
    ~InteractiveLineEdit() override;

    void setContacts(const QStringList& contacts);
    void setSeparator(const QString& separator);

    ContactsList* popup() const { return m_popup; }

    bool event(QEvent* event) override;

public slots:
    void getSelection();
    void showList();
    void interactiveChange(QString txt);

private:
    void hidePopup();
    void showMatches(const QStringList& matches);
    void placePopup();

    QStringList m_contacts;
    ContactsList* m_popup = nullptr;
    QString m_separator = QStringLiteral(" ");
    bool m_backspace = false;
};

} // namespace harvane
