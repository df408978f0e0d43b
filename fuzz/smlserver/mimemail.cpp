#include "sync/duzezudaruzi/server/mail/mimemail.h"

#include <cstddef>
#include <cstdint>

using namespace duzezudaruzi;

/// A message from the phone read as each content format reads it (the first byte picks the
/// options), and the record written back as a message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    MailReadOptions options;
    options.syncHeaders = data[0] & 1;
    options.unescapeAddresses = data[0] & 2;
    options.keepBlankAfterFold = data[0] & 4;
    const QByteArrayView message(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    std::unique_ptr<syncmodel::CEntry> entry = MimeToMailEntry(message, nullptr, 0, options);
    if (entry) {
        QString readState;
        MailEntryToMime(*entry, &readState, {options.syncHeaders, bool(data[0] & 8), false});
    }
    return 0;
}
