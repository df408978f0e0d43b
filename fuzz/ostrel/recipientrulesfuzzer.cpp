/*
 * Takes the input as UTF-16 text and runs the recipient rules over it in two ways. First the text
 * is split, probed at caret positions and listed, with the found ranges checked against it; then a
 * name and address taken from it are written as one entry and read back.
 */
#include "ostrel/recipients/recipientrules.h"

#include <cstdlib>

namespace {

QString textOf(const std::uint8_t* data, std::size_t size)
{
    // Two bytes make one character, so an odd last byte is dropped.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

/// Reads a typed recipient row: every recipient lies within the text, and an entry written from
/// any name and address is one recipient again, with that address.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using ostrel::CRecipientRules;
    const QString text = textOf(data, size);

    // Starting at -1 lets the first recipient begin at 0. Later ones must begin beyond the
    // previous end: after an end of 5, a start of 5 aborts and 6 passes.
    int previousEnd = -1;
    for (const ostrel::RecipientLocation& location : CRecipientRules::GetContacts(text)) {
        check(location.iStart > previousEnd && location.iStart <= location.iEnd);
        check(location.iEnd <= text.size());
        previousEnd = location.iEnd;
    }
    // The caret also stands after the last character; the cap of 64 bounds the work on long texts.
    for (int caret = 0; caret <= std::min<int>(int(text.size()), 64); ++caret) {
        const auto recipient = CRecipientRules::ExtractName(text, caret);
        if (recipient)
            check(recipient->start < recipient->end
                  && text.mid(recipient->start, recipient->end - recipient->start)
                         == recipient->text);
    }
    CRecipientRules::AddressList(text);
    ostrel::SwapNameOrder(text);

    const ostrel::NameAndAddress parts = CRecipientRules::GetNameAndAddress(text);
    const QString entry = CRecipientRules::CreateContactString(parts.name, parts.address);
    check(CRecipientRules::GetContacts(entry).size() == 1);
    // Angle brackets in an address would be confused with those that enclose it in an entry, so
    // such addresses are not compared. Semicolons are expected back as spaces: "a;b" returns as "a
    // b".
    if (!parts.address.contains(u'<') && !parts.address.contains(u'>')) {
        QString address = parts.address;
        address.replace(u';', u' ');
        check(CRecipientRules::GetNameAndAddress(entry).address == ostrel::TrimSpaces(address));
    }
    return 0;
}
