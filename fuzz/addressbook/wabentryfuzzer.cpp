#include "wab/store/wabstore.h"

using wabstore::WabStore;

/// Any bytes read as an address book entry; an entry that reads is written and reads again the
/// same, and unedited.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bool edited = false;
    const std::optional<mapistore::PropertyBag> entry = WabStore::decode(bytes, &edited);
    if (!entry)
        return 0;
    const std::optional<mapistore::PropertyBag> again =
        WabStore::decode(WabStore::encode(*entry), &edited);
    if (!again || *again != *entry || edited)
        __builtin_trap();
    return 0;
}
