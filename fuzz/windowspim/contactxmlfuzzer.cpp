#include "wincontacts/store/contactdata.h"

using contactstore::ContactData;

/// Any bytes read as a contact file; a contact that reads is written and reads again the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<ContactData> contact = ContactData::fromXml(bytes);
    if (!contact)
        return 0;
    const QByteArray written = contact->toXml();
    const std::optional<ContactData> again = ContactData::fromXml(written);
    if (!again || again->toXml() != written)
        __builtin_trap();
    return 0;
}
