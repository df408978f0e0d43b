#pragma once

#include "corbane/contacts/contact.h"
#include "platform/export.h"

#include <QMenu>

/// A menu of a contact's numbers and e-mail addresses. Each popup serves one `SelectNumber` call.
class KAVREL_EXPORT CSelectNumberPopup : public QMenu
{
    Q_OBJECT

public:
    using QMenu::QMenu;

    /// Runs the menu and returns the chosen address; empty when it was dismissed or Clear was
    /// chosen. `current` is shown checked, and those in `used` are disabled.
    QString SelectNumber(const CContact* contact, const QPoint& globalPos, ERecipientMode mode,
                         const QString& current, bool showClear, const QList<QString>& used);
    bool ClearSelected() const { return m_clearSelected; }

signals:
    /// The user pressed Tab, which also chooses the highlighted entry.
    void ForwardtabPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_clearSelected = false;
    QAction* m_tabAction = nullptr;
};
