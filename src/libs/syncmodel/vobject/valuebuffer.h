#pragma once

// The bytes of a value being read, kept by its stream from one property to the next.
//
// A long value whose bytes are all ASCII in a code page that reads ASCII as itself, such as a
// photo's Base64, is widened into its text as its bytes come, so that they are never gathered in
// a copy of their own: for a photo of megabytes that copy was a second buffer of its size, made
// afresh and faulted in page by page at every read. Any other value is gathered as bytes and
// converted once it is complete. Either way the text is exactly what converting all of its bytes
// at once gives.

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

namespace syncmodel {

class ValueBuffer
{
public:
    /// `remainingBytes` tells how many bytes the stream can still give: a value widened as it
    /// comes is made with room for them all at once, up to 32 MB, so that it neither grows by
    /// copies nor takes fresh memory at every step, and gives back what it did not use when it
    /// is complete.
    explicit ValueBuffer(std::function<std::uint64_t()> remainingBytes);

    /// Empty, its bytes gathered, and not to be widened until allowed again.
    void Clear();
    /// Whether a long value may be widened as it comes: only for a code page that reads every
    /// ASCII byte as the character of the same number.
    void AllowWidening(bool allowed) { m_wideningAllowed = allowed; }

    void Append(QByteArrayView bytes);
    void Append(char byte) { Append(QByteArrayView(&byte, 1)); }
    bool IsEmpty() const;
    bool EndsWith(char byte) const;
    /// Removes the last byte.
    void Chop();
    /// The bytes gathered; a widened value is never asked for them.
    QByteArrayView Bytes() const
    {
        return QByteArrayView(m_bytes.data(), qsizetype(m_bytes.size()));
    }

    /// The value's text in the code page; null when it has no bytes. Leaves the buffer empty.
    QString TakeText(int codePage);
    /// Gives back the room of a long value, such as a photo's, rather than keep it for the short
    /// lines that follow, and drops a widened value that was not taken.
    void ReleaseLongRoom();

private:
    /// Widens the bytes gathered and those coming.
    void widen(QByteArrayView coming);
    void narrow();

    std::function<std::uint64_t()> m_remainingBytes;
    std::string m_bytes;
    QString m_text;
    bool m_wideningAllowed = false;
    /// Cleared for good once a byte beyond ASCII has been gathered.
    bool m_allAscii = true;
    bool m_widened = false;
};

} // namespace syncmodel
