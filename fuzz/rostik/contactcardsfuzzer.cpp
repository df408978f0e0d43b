#include "rostik/model/contact/contactitem.h"
#include "virtualphone/content/records.h"
#include "virtualphone/pellucar/versit/versit.h"

#include <cstdlib>

using namespace virtualphone;

namespace {

std::size_t fieldCount(const CContactItem& contact)
{
    return contact.personalFields().size() + contact.fields(2)->size() + contact.fields(3)->size()
           + contact.fields(4)->size();
}

} // namespace

/// A card as the converter reads it becomes a contact, whose own record must give the same
/// contact again. The bytes as text are also taken as a dropped list of contact uids.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const Content& item : versit::read(Kind::Contact, bytes)) {
        phone::CA_DATA_CONTACT converted;
        fillRecord(item, &converted);
        const CContactItem contact({}, converted);
        releaseRecord(&converted);

        phone::CA_DATA_CONTACT own;
        if (!contact.ToContactData(own))
            continue; // too many fields of one category for a record
        const CContactItem again({}, own);
        CContactItem::ReleaseContactData(own);
        if (fieldCount(again) != fieldCount(contact)
            || again.GetDisplayName() != contact.GetDisplayName()
            || again.GetGeneralAddress() != contact.GetGeneralAddress())
            std::abort();
    }
    for (const QString& id : QString::fromLatin1(bytes).split(u',')) {
        CUid uid;
        if (uid.fromHexString(id) && uid.toHexString() != id.trimmed().toLower())
            std::abort();
    }
    return 0;
}
