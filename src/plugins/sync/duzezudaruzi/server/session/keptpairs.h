#pragma once

#include "platform/export.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace duzezudaruzi {

/// The phone's identifiers of the records that the server added to it, as its Maps told them,
/// kept in a file beside the settings file from the moment the server confirms a Map until the
/// synchronizer has saved them in its shadow. A phone forgets a pair once the server confirmed
/// it; a session cut short between the confirmation and the synchronizer's save would otherwise
/// leave the PC with records that it cannot tell from new ones when the phone reports them by
/// its own identifiers. Safe to use from the controller's thread and the synchronizer's.
///
/// The pairs of a store stand under the server anchors that the partnership's profile held for
/// the store while they were kept: a profile that holds another one is not the partnership that
/// they belong to, as when a partnership was made again at the same path.
class KAVREL_EXPORT CKeptIdentifierPairs
{
public:
    /// A server identifier and the phone's identifier of the same record. The server's is kept,
    /// and given, as the synchronizer knows it, with the "./" that a Map may leave out.
    using Pair = std::pair<QString, QString>;

    /// Why a file that exists gave no pairs. Its pairs are then unknown, and the next change
    /// replaces the file.
    enum class Unread {
        None,
        /// The file could not be opened for reading.
        NotOpened,
        /// The file does not hold pairs in their form.
        Damaged,
    };

    /// The pairs kept beside the settings file at `settingsPath`; none when there is no such
    /// file or it cannot be read (`ReadFailure` tells which).
    explicit CKeptIdentifierPairs(const QString& settingsPath);

    /// The file beside the settings file at `settingsPath` that holds the pairs.
    static QString PathFor(const QString& settingsPath);
    QString Path() const { return m_path; }
    Unread ReadFailure() const { return m_unread; }

    /// The phone's databases of which pairs are kept.
    QStringList Stores() const;
    /// The pairs of the phone's database at `store`, in no order.
    std::vector<Pair> PairsOf(const QString& store) const;
    /// Whether a pair of the store names that server identifier.
    bool HoldsServerId(const QString& store, const QString& server) const;

    /// Keeps the pairs of the store on disk, a later pair of a server identifier in place of an
    /// earlier one, under the server anchor that the profile holds for the store. False when they
    /// could not be written, and then nothing changed.
    bool Keep(const QString& store, const QString& anchor, const std::vector<Pair>& pairs);
    /// The synchronizer has saved the pairs of these server identifiers: they are forgotten,
    /// unless a later Map gave one of them another phone identifier. False when the file could
    /// not be written.
    bool Forget(const QString& store, const std::vector<Pair>& saved);
    /// The profile is to hold `anchor` for the store: the store's pairs stand under it as well
    /// as under those before, so that they hold whether or not the profile's save comes through.
    /// False when the file could not be written.
    bool Carry(const QString& store, const QString& anchor);
    /// Drops the store's pairs unless they stand under the anchor that the profile holds for
    /// the store. The number of pairs dropped; the file may keep them when it cannot be written,
    /// but they are not given again.
    int DropUnlessUnder(const QString& store, const QString& anchor);
    /// Once a session ended well, what a file that could not be read held can help no more: it
    /// is written anew with the pairs kept since, or removed without any. False when that failed.
    bool SettleUnread();

private:
    struct StorePairs
    {
        QSet<QString> anchors;
        /// By server identifier.
        QHash<QString, QString> pairs;
    };
    using StoreMap = QHash<QString, StorePairs>;
    /// Changes the pairs on a copy and saves it; the pairs change only once the file has. An
    /// edit that answers false changed nothing.
    bool edit(const std::function<bool(StoreMap&)>& change);

    void load();
    bool read(const QByteArray& bytes);
    bool save(const StoreMap& stores) const;

    QString m_path;
    Unread m_unread = Unread::None;
    /// By the phone's database URI.
    StoreMap m_stores;
    mutable QMutex m_lock;
};

} // namespace duzezudaruzi
