#pragma once

#include "platform/export.h"
#include "platform/messages/windowhandle.h"
#include "platform/messages/windowmessages.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

/// What processes say to each other's message endpoints: one request a packet, and one answer.
/// Numbers are little-endian; texts are QDataStream's. The readers are offered
/// for the fuzz targets.
namespace platform::wire {

enum class Kind : std::uint8_t {
    Post = 1,
    Broadcast,
    Send,
    Describe,
    List,
};

struct Request
{
    Kind kind = Kind::Post;
    /// The receiver of a post, send or description; for a list, the handle to start after.
    WindowHandle handle;
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int32_t lParam = 0;
};

KAVREL_EXPORT QByteArray encodeRequest(const Request& request);
/// None for anything that is not one whole request.
KAVREL_EXPORT std::optional<Request> decodeRequest(const QByteArray& bytes);

/// The answer to a post or a broadcast: whether it was taken.
QByteArray encodeTaken(bool taken);
KAVREL_EXPORT std::optional<bool> decodeTaken(const QByteArray& bytes);

/// The answer to a send: the receiver's result, or none.
QByteArray encodeResult(std::optional<std::int64_t> result);
KAVREL_EXPORT std::optional<std::optional<std::int64_t>> decodeResult(const QByteArray& bytes);

QByteArray encodeDescription(const std::optional<ReceiverDescription>& description);
KAVREL_EXPORT std::optional<std::optional<ReceiverDescription>>
decodeDescription(const QByteArray& bytes);

/// One page of a process's top-level receivers, in the order of their handles.
struct ListPage
{
    std::vector<ReceiverDescription> receivers;
    bool complete = true;
};

QByteArray encodeListPage(const ListPage& page);
KAVREL_EXPORT std::optional<ListPage> decodeListPage(const QByteArray& bytes);

} // namespace platform::wire
