// Texts that come from a phone: the name and number fields of its contacts, turned into the
// launcher's contact keys and looked up by name and calling number, and the entries of a call.

#include "harvane/devices/contactkeys.h"

#include "phone/api/calls.h"
#include "phone/api/contacts.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

/// The input as UTF-16 texts, split at each zero.
std::vector<std::u16string> textsOf(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::u16string> texts(1);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = char16_t(data[i] | data[i + 1] << 8);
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
    using namespace phone;
    const std::vector<std::u16string> texts = textsOf(data, size);

    // Alternate texts are names and numbers, each field of the kind that its first unit picks.
    std::vector<CA_FIELD_RECORD> names;
    std::vector<CA_FIELD_RECORD> numbers;
    std::vector<CallEntry> entries;
    for (std::size_t i = 0; i < texts.size() && i < kMaxFieldCount; ++i) {
        CA_FIELD_RECORD field;
        field.subType = texts[i].empty() ? 0 : texts[i].front() % 128;
        field.value.text = const_cast<char16_t*>(texts[i].c_str());
        (i % 2 ? numbers : names).push_back(field);
        CallEntry entry;
        entry.kind = std::uint8_t(4 + i % 2);
        entry.text = texts[i].c_str();
        entries.push_back(entry);
    }
    CA_DATA_CONTACT contact;
    contact.personalCount = std::uint8_t(names.size());
    contact.personalFields = names.data();
    contact.numberCount = std::uint8_t(numbers.size());
    contact.numberFields = numbers.data();

    const QStringList keys = {harvane::contactKey(contact), harvane::contactKey(contact) + "<x>;"};
    for (const std::u16string& text : texts) {
        harvane::nameForNumber(keys, QString::fromStdU16String(text));
        harvane::keyForName(keys, QString::fromStdU16String(text));
    }

    CallInfo call;
    call.entryCount = std::uint8_t(entries.size());
    call.entries = entries.data();
    harvane::callText(call);
    return 0;
}
