#pragma once

// What a phone's user has set up for its SyncML client (`vphone set SERIAL syncml NAME VALUE`).

#include "virtualphone/core/phonestate.h"
#include "virtualphone/pellucar/versit/clock.h"
#include "virtualphone/syncml/client/stores.h"
#include "virtualphone/syncml/codec/element.h"

namespace virtualphone::syncml {

struct ClientSettings
{
    Version version = Version::V12;
    Encoding encoding = Encoding::Xml;
    int maxMessageSize = 16 * 1024; ///< The largest message the phone takes, and sends at first.
    int maxObjectSize = 64 * 1024;  ///< The largest item the phone takes.
    QString user;
    QString password;
    bool declaresCapabilities = true; ///< Whether its device information lists properties.
    /// Whether it lists only a few contact properties, with small sizes, and counts from 1.2 on,
    /// sends no other, and keeps no more of what a server sends it.
    bool declaresSmallLimits = false;
    NoteForm notes = NoteForm::PlainText;
    bool isFull = false; ///< Whether it refuses every item that it is sent.
    int dropAfter = 0;   ///< The link fails after this many messages; 0 never.
    /// Whether even the server's new folders are mapped only after the server's Final, as
    /// phones that map in one go do.
    bool mapsAfterFinal = false;
    /// Whether its device information says that it takes times in UTC; without, it reads times
    /// without a zone as its own local time, and writes its own on its clock beside its zone.
    bool takesUtc = true;
    /// Whether a two-way sync of a store after a session that the phone did not see end is a
    /// slow one, for a server that keeps what the phone added in such a session without the
    /// phone's ids of it.
    bool slowAfterCut = false;
    /// Whether a two-way sync of a store after such a session holds back the new items that the
    /// phone sent in it, and takes the copies that the server sends back as new for them, for a
    /// server that keeps what the phone added without the phone's ids and counts it as its own.
    bool pairsAfterCut = false;

    /// How it writes the times of its calendar entries.
    versit::TimeForm timeForm() const
    {
        return takesUtc ? versit::TimeForm::Utc : versit::TimeForm::PhoneClock;
    }

    /// Defaults for settings that the phone lacks or that make no sense.
    static ClientSettings of(const PhoneState& phone);
};

/// The value of one setting as the phone keeps it; nothing, with the reason in `error`, when the
/// name or the value is wrong.
std::optional<QString> settingValue(const QString& name, const QString& value, QString& error);
/// One line for each setting: its name, its values and what it does.
QString describeClientSettings();

} // namespace virtualphone::syncml
