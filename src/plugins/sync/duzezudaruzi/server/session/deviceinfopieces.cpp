/*
 * Gathers device information that arrives over several Items into one document and answers each
 * piece with a Status code. A caller asks IsPiece first and hands matching Items to Take, which
 * opens the pending state on the first piece, appends the data and either waits for more or joins.
 * The pending state outlives a single call, and each refusal made while it is set clears it, so a
 * new first piece can start afresh.
 */
#include "sync/duzezudaruzi/server/session/deviceinfopieces.h"

#include "syncml/commands/resultobject.h"
#include "syncml/objects/itemobject.h"
#include "syncml/objects/metaobject.h"

namespace duzezudaruzi {

namespace {

/// The whole size that the first piece announces, in its Item's Meta or else its command's.
std::optional<std::int64_t> announcedSize(const syncml::CSMLItemObject& item,
                                          const syncml::CSMLMetaObject* commandMeta)
{
    QString text = item.GetMeta() ? item.GetMeta()->GetSize() : QString();
    // The command's Meta counts only when the Item's own gives no size.
    if (text.isEmpty() && commandMeta)
        text = commandMeta->GetSize();
    bool ok = false;
    // An empty or non-numeric text leaves `ok` false, so a missing size and a malformed one are
    // both answered with 411.
    const std::int64_t size = text.trimmed().toLongLong(&ok);
    if (!ok || size < 0)
        return std::nullopt;
    return size;
}

} // namespace

bool CDeviceInfoPieces::IsPiece(const syncml::CSMLItemObject& item) const
{
    return item.GetMoreData() || m_pending.has_value();
}

std::optional<std::uint16_t> CDeviceInfoPieces::Take(const QString& command,
                                                     syncml::CSMLItemObject& item,
                                                     const syncml::CSMLMetaObject* commandMeta,
                                                     bool wbxml)
{
    if (!m_pending) {
        if (const std::optional<std::uint16_t> refused = start(command, item, commandMeta))
            return refused;
    } else if (m_pending->command != command) {
        // Another command in the middle of the pieces: the document never comes whole.
        m_pending.reset();
        return kSizeMismatch;
    }
    m_pending->bytes.Append(item.GetData());
    // Checked on each piece, so the buffer can't keep growing past the announcement: with 100
    // announced, pieces of 60 and 50 bytes make 110 and the second gets 424.
    if (m_pending->bytes.GetLength() > m_pending->size) {
        m_pending.reset();
        return kSizeMismatch;
    }
    if (item.GetMoreData())
        return kPieceKept;
    return join(item, wbxml);
}

std::optional<std::uint16_t> CDeviceInfoPieces::start(const QString& command,
                                                      const syncml::CSMLItemObject& item,
                                                      const syncml::CSMLMetaObject* commandMeta)
{
    const std::optional<std::int64_t> size = announcedSize(item, commandMeta);
    if (!size)
        return kSizeRequired;
    // The limit itself is accepted: 1048576 passes, 1048577 gets 413 and nothing becomes pending.
    if (*size > kLargestDocument)
        return kTooLarge;
    m_pending = Pending{command, *size, {}};
    return std::nullopt;
}

std::optional<std::uint16_t> CDeviceInfoPieces::join(syncml::CSMLItemObject& item, bool wbxml)
{
    // Moved out and cleared before the check, so that neither way out leaves pieces waiting.
    const Pending whole = std::move(*m_pending);
    m_pending.reset();
    if (whole.bytes.GetLength() != whole.size)
        return kSizeMismatch;
    // A whole document that holds no description is answered as a command without one.
    syncml::ReadJoinedDevInf(item, whole.bytes, wbxml);
    return std::nullopt;
}

} // namespace duzezudaruzi
