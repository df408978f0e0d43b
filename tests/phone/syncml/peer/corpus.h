#pragma once

// Items that are legal but hard to carry: long values, escapes, other scripts, large photos and an
// item larger than the server takes.

#include <QByteArray>
#include <QString>

#include <vector>

struct CorpusFile
{
    QString name; ///< Of the file, which is also the server's id of the item.
    QByteArray contents;
};

/// Bytes that a JPEG reader takes for one: its start and end markers around `size` bytes that
/// `seed` makes.
QByteArray photo(int size, int seed);

/// vCard 2.1 and vCalendar 1.0 files, as the phone imports them.
std::vector<CorpusFile> phoneContacts();
std::vector<CorpusFile> phoneEvents();
/// The phone's card with the photo, with another photo.
QByteArray changedPhoneCard();

/// vCard 3.0 and iCalendar files, as the server's file store keeps them.
std::vector<CorpusFile> serverContacts();
std::vector<CorpusFile> serverEvents();
/// The server's card with the photo, with another photo.
CorpusFile changedServerCard();

/// What the phone and the server name the cards with photos, and the one that the server never
/// takes.
inline constexpr char16_t kPhonePhotoCard[] = u"Photo Phone";
inline constexpr char16_t kServerPhotoCard[] = u"Photo Server";
inline constexpr char16_t kOversizeCard[] = u"Oversize Phone";

/// About 300 KB, which the server sends in pieces; and what the server takes at most.
inline constexpr int kPhotoSize = 300 * 1024;
inline constexpr int kServerMaxObjectSize = 600'000;
