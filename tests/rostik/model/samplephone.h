#pragma once

#include "support/phone/virtualphone.h"

#include <QByteArray>
#include <QJsonArray>
#include <QStringList>

class CContactItem;

namespace rostiktest {

/// A card with a name, a mobile number and, with `withPicture`, a small JPEG picture.
QByteArray card(const QString& first, const QString& last, const QString& mobile,
                bool withPicture = false);

/// The phone's entries of the dump whose first name is `first`.
QJsonArray entriesNamed(const QJsonArray& contacts, const QString& first);

/// The uids of the phone's contacts, in the phone's order, in hexadecimal as the view writes them.
QStringList contactUids(const support::VirtualPhone& phone);

/// Makes the groups, each holding the phone's first `members` contacts.
void addGroups(const support::VirtualPhone& phone, const QStringList& names, int members);

} // namespace rostiktest
