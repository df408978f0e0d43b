#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace phone {
struct CA_DATA_CONTACT;
struct CallInfo;
} // namespace phone

namespace harvane {

/// The key under which a contact's picture is kept: each name field's text and ";", then each
/// number between "<" and ">" followed by ";".
QString contactKey(const phone::CA_DATA_CONTACT& contact);

/// The first key whose name holds every word of `name`; empty when none does.
QString keyForName(const QStringList& keys, const QString& name);

/// The name of the first key that holds the number, written with "+", "00" or neither; empty
/// when none does.
QString nameForNumber(const QStringList& keys, const QString& callingNumber);

/// The text of a call notification: the caller's name, ": ", then each number and ";".
QString callText(const phone::CallInfo& call);

} // namespace harvane
