#pragma once

#include "platform/export.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>

#include <utility>
#include <vector>

namespace duzezudaruzi {

/// The phone's identifiers of the records that the server added to it, as its Maps told them,
/// kept in a file beside the settings file from the moment the server confirms a Map until the
/// synchronizer has saved them in its shadow. A phone forgets a pair once the server confirmed
/// it; a session cut short between the confirmation and the synchronizer's save would otherwise
/// leave the PC with records that it cannot tell from new ones when the phone reports them by
/// its own identifiers. Safe to use from the controller's thread and the synchronizer's.
class KAVREL_EXPORT CKeptIdentifierPairs
{
public:
    /// A server identifier and the phone's identifier of the same record. The server's is kept,
    /// and given, as the synchronizer knows it, with the "./" that a Map may leave out.
    using Pair = std::pair<QString, QString>;

    /// The pairs kept beside the settings file at `settingsPath`; none when there is no such
    /// file or it cannot be read.
    explicit CKeptIdentifierPairs(const QString& settingsPath);

    /// The file beside the settings file at `settingsPath` that holds the pairs.
    static QString PathFor(const QString& settingsPath);

    /// The pairs of the phone's database at `store`, in no order.
    std::vector<Pair> PairsOf(const QString& store) const;
    /// Whether a pair of the store names that server identifier.
    bool HoldsServerId(const QString& store, const QString& server) const;
    /// Keeps the pairs of the store on disk, a later pair of a server identifier in place of an
    /// earlier one; false when they could not be written, and then nothing changed.
    bool Keep(const QString& store, const std::vector<Pair>& pairs);
    /// The synchronizer has saved the pairs of these server identifiers: they are forgotten,
    /// unless a later Map gave one of them another phone identifier. False when the file could
    /// not be written.
    bool Forget(const QString& store, const std::vector<Pair>& saved);

private:
    using StorePairs = QHash<QString, QString>;

    void load();
    bool save(const QHash<QString, StorePairs>& stores) const;

    QString m_path;
    /// By the phone's database URI, its pairs by server identifier.
    QHash<QString, StorePairs> m_stores;
    mutable QMutex m_lock;
};

} // namespace duzezudaruzi
