/*
 * Frames records for a journal and reads them back one at a time. framedRecord() puts a length and
 * an MD5 digest before the record, and both readers find the next record by that length, with `at`
 * as the position that the caller keeps between calls. They move `at` only on success, so after
 * Damaged the caller can pass the same `at` to skipFramedRecord().
 */
#include "framedrecords.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

constexpr qsizetype kLengthField = 4;
constexpr qsizetype kDigestLength = 16;
constexpr QCryptographicHash::Algorithm kDigest = QCryptographicHash::Md5;

bool isCutTail(const QByteArray& journal, qsizetype at, qsizetype end)
{
    if (end >= journal.size())
        return true;
    // The zeros must begin at `at` itself, so the record's own length and digest count too.
    return std::all_of(journal.cbegin() + at, journal.cend(), [](char c) { return c == 0; });
}

/// The end of the record at `at` by the length that it gives; nothing when there is no length.
std::optional<qsizetype> recordEnd(const QByteArray& journal, qsizetype at)
{
    if (journal.size() - at < kLengthField + kDigestLength)
        return std::nullopt;
    QDataStream head(journal.mid(at, kLengthField));
    quint32 length = 0;
    head >> length;
    // A length of 5 at position 0 gives 4 + 16 + 5 = 25. The sum is made in qsizetype, as a large
    // length could wrap in quint32.
    return at + kLengthField + kDigestLength + qsizetype(length);
}

} // namespace

QByteArray framedRecord(const QByteArray& record)
{
    QByteArray framed;
    QDataStream head(&framed, QIODevice::WriteOnly);
    head << quint32(record.size());
    return framed + QCryptographicHash::hash(record, kDigest) + record;
}

FramedRead readFramedRecord(const QByteArray& journal, qsizetype& at,
                            const std::function<bool(const QByteArray&)>& take)
{
    const std::optional<qsizetype> end = recordEnd(journal, at);
    if (!end || *end > journal.size())
        return FramedRead::End;
    const qsizetype start = at + kLengthField + kDigestLength;
    const QByteArray record = journal.mid(start, *end - start);
    // `take` is called only for a record whose digest matched, since && stops at the first false.
    const bool sound =
        QCryptographicHash::hash(record, kDigest) == journal.mid(at + kLengthField, kDigestLength)
        && take(record);
    if (!sound)
        return isCutTail(journal, at, *end) ? FramedRead::End : FramedRead::Damaged;
    at = *end;
    return FramedRead::Whole;
}

bool skipFramedRecord(const QByteArray& journal, qsizetype& at)
{
    const std::optional<qsizetype> end = recordEnd(journal, at);
    if (!end || *end > journal.size())
        return false;
    at = *end;
    return true;
}

} // namespace platform
