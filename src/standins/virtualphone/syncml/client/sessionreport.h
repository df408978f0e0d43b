#pragma once

// What the phone's user asks of a session, and what the session tells back of each store.

#include "virtualphone/content/itemstore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace virtualphone::syncml {

/// A session that the phone's user starts.
struct SyncRequest
{
    /// The server's address, which the header names; none for the suite's own.
    QByteArray server;
    /// The Alert code of the mode asked for, 200 to 205; none for a two-way sync, which is slow
    /// when the store has never ended a session.
    std::optional<int> mode;
    /// The server's names of the stores, such as "Contacts"; none for every store the phone has.
    std::vector<QByteArray> stores;
};

/// The outcome of one store in one session.
struct StoreReport
{
    QByteArray store;
    int requested = 0; ///< The mode that the phone asked for.
    int mode = 0;      ///< The one that the server answered; 0 when it answered none.
    /// Why the store's sync failed; empty when it did not.
    QString failure;
    int sent = 0;     ///< Changes of the phone that the server took.
    int received = 0; ///< Changes of the server that the phone took.
    /// Each change of the phone that the server did not take, or that the phone held back for the
    /// next session, with the reason.
    QStringList notSent;
    /// Each change of the server that the phone did not take, with its status.
    QStringList notTaken;
    /// Each change of the server that the phone took without some of its fields, naming them.
    QStringList leftOut;
    /// Each item that the server holds and cannot send, as it is larger than the phone takes,
    /// which a refresh from the server leaves as the phone has it.
    QStringList heldOnServer;
};

/// How a user knows an item: its uid and what names it.
QString describeItem(const QByteArray& uid, const Item& item);

/// "two-way", "slow", ... for an Alert code of a mode; the number for another.
QString modeName(int code);
/// The Alert code of a mode's name; none for another name.
std::optional<int> modeOfName(QStringView name);

} // namespace virtualphone::syncml
