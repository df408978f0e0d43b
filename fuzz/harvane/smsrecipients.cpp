// A recipient line as the user or a phone fills it, a message text, and a contact of the phone
// whose fields come from the bytes, as the text-message dialog takes them apart.

#include "harvane/dialogs/sms/textmessage.h"
#include "phone/api/contacts.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

/// The bytes' 16-bit units, split at each zero into texts of contact fields.
std::vector<std::u16string> fieldTexts(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::u16string> texts(1);
    for (std::size_t at = 0; at + 1 < size; at += 2) {
        const auto unit = char16_t(data[at] | data[at + 1] << 8);
        if (unit == 0)
            texts.emplace_back();
        else
            texts.back().push_back(unit);
    }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    harvane::recipientNumbers(text);
    harvane::recipientNumber(text);
    harvane::countMessage(text);

    std::vector<std::u16string> texts = fieldTexts(data, size);
    std::vector<phone::CA_FIELD_RECORD> fields(texts.size());
    for (std::size_t index = 0; index < texts.size(); ++index) {
        fields[index].subType = index < size ? data[index] % 6 : 0;
        fields[index].value.text = index % 5 == 4 ? nullptr : texts[index].data();
    }
    phone::CA_DATA_CONTACT contact;
    const std::size_t half = fields.size() / 2;
    contact.personalCount = std::uint8_t(std::min<std::size_t>(half, 255));
    contact.personalFields = fields.data();
    contact.numberCount = std::uint8_t(std::min<std::size_t>(fields.size() - half, 255));
    contact.numberFields = fields.data() + half;
    for (const QString& entry :
         harvane::contactEntries(contact, [](const QString& name) { return name.left(12); }))
        harvane::recipientNumbers(entry + u';');
    return 0;
}
