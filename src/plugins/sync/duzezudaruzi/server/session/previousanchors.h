#pragma once

#include "platform/export.h"

#include <QHash>
#include <QString>

#include <optional>

namespace duzezudaruzi {

/// The anchors of one store as the two sides name them: the phone's and the server's.
struct AnchorPair
{
    QString client;
    QString server;

    bool operator==(const AnchorPair&) const = default;
};

/// For each of the phone's databases, the anchors that the profile held before those it holds,
/// kept in a file beside the settings file. The profile takes a session's anchors before the
/// package that ends the session goes to the phone: until the phone has taken that package it
/// still holds the anchors before, and a session cut off in between leaves it with those. Once it
/// has taken it, they are forgotten. The anchors before count only while the profile holds the
/// anchors that they were kept with.
class KAVREL_EXPORT CPreviousAnchors
{
public:
    /// The anchors kept beside the settings file at `settingsPath`; none when there is no such
    /// file or it does not hold them in their form.
    explicit CPreviousAnchors(const QString& settingsPath);

    /// The file beside the settings file at `settingsPath` that holds them.
    static QString PathFor(const QString& settingsPath);

    /// The anchors that the store's profile held before `stored`, when they were kept with
    /// `stored`; none otherwise, or when either of `stored` is empty.
    std::optional<AnchorPair> Before(const QString& store, const AnchorPair& stored) const;
    /// Keeps `previous` as the anchors before `stored` for the store, in place of what was kept
    /// for it. False when the file could not be written, and then nothing changed.
    bool Keep(const QString& store, const AnchorPair& stored, const AnchorPair& previous);
    /// Keeps nothing for the store any more. False when the file could not be written.
    bool Forget(const QString& store);

private:
    struct Entry
    {
        AnchorPair stored;
        AnchorPair previous;
    };
    using EntryMap = QHash<QString, Entry>;

    void load();
    bool save(const EntryMap& entries) const;

    QString m_path;
    /// By the phone's database URI.
    EntryMap m_entries;
};

} // namespace duzezudaruzi
