#include "mapi/store/messagedata.h"

/// Any bytes read as a message file of the stand-in; a message that reads is written and reads
/// again the same, and its checksum holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<mapistore::DecodedMessage> decoded = mapistore::decodeMessageFile(bytes);
    if (!decoded)
        return 0;
    const QByteArray written = mapistore::encodeMessageFile(decoded->message);
    const std::optional<mapistore::DecodedMessage> again = mapistore::decodeMessageFile(written);
    if (!again || again->editedElsewhere || mapistore::encodeMessageFile(again->message) != written)
        __builtin_trap();
    return 0;
}
