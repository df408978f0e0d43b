#pragma once

#include "corbane/contacts/contact.h"
#include "platform/export.h"

#include <QPair>
#include <QVector>

class CContactManager;
class QWidget;

/// Lets the user choose among a phone's contacts in a modal dialog.
///
/// Each function returns true when the user confirmed, and otherwise leaves its last argument as it
/// was. The contacts belong to the manager. The user can have them read again (F5), which deletes
/// them all, so a caller's own `CContact` pointers are safe only when they are guarded.
class KAVREL_EXPORT CRES
{
public:
    CRES() = delete;

    /// `recipients` holds those chosen beforehand, and afterwards all in the order of choosing. The
    /// contact of a bare number is null.
    static bool SelectRecipients(QWidget* parent, const QString& title, CContactManager* manager,
                                 ERecipientMode mode,
                                 QVector<QPair<CContact*, QString>>& recipients);
    static bool SelectContact(QWidget* parent, const QString& title, CContactManager* manager,
                              CContact*& contact);
    /// `contacts` holds those chosen beforehand, and afterwards all in the order of choosing.
    static bool SelectContacts(QWidget* parent, const QString& title, CContactManager* manager,
                               QVector<CContact*>& contacts);
};
