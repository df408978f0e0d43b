#pragma once

#include "syncmodel/bytes/bytestream.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace syncml {
class CSMLItemObject;
class CSMLMetaObject;
} // namespace syncml

namespace duzezudaruzi {

/// The phone's device information sent in pieces, as a large object: the Item of each Put or
/// Results with MoreData carries one piece, the first Meta announces the whole size, and the
/// piece without MoreData ends it. The pieces may span messages.
class KAVREL_EXPORT CDeviceInfoPieces
{
public:
    /// The largest device information that is taken; a phone that announces more is refused.
    static constexpr std::int64_t kLargestDocument = 0x100000;

    /// The Status code of a piece kept until the next one.
    static constexpr std::uint16_t kPieceKept = 213;
    static constexpr std::uint16_t kSizeRequired = 411;
    static constexpr std::uint16_t kTooLarge = 413;
    static constexpr std::uint16_t kSizeMismatch = 424;

    /// Whether the Item of that command belongs to device information in pieces: it carries
    /// MoreData, or pieces are waiting for their last one.
    bool IsPiece(const syncml::CSMLItemObject& item) const;

    /// Takes the Item of the command named (Put or Results) whose Meta is `commandMeta`: the
    /// Status code that answers it, or none once the last piece joined the document, which the
    /// Item then carries as its device information when it holds one. A refusal forgets the
    /// pieces.
    std::optional<std::uint16_t> Take(const QString& command, syncml::CSMLItemObject& item,
                                      const syncml::CSMLMetaObject* commandMeta, bool wbxml);

    bool IsPending() const { return m_pending.has_value(); }
    void Reset() { m_pending.reset(); }

private:
    struct Pending
    {
        QString command;
        std::int64_t size = 0;
        syncmodel::CByteStream bytes;
    };

    std::optional<std::uint16_t> start(const QString& command, const syncml::CSMLItemObject& item,
                                       const syncml::CSMLMetaObject* commandMeta);
    std::optional<std::uint16_t> join(syncml::CSMLItemObject& item, bool wbxml);

    std::optional<Pending> m_pending;
};

} // namespace duzezudaruzi
