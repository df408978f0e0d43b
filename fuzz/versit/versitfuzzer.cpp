#include "virtualphone/content/storedform.h"
#include "virtualphone/pellucar/versit/versit.h"

#include <cstdlib>

using namespace virtualphone;

/// Reads the bytes in each format, and as the store's own. What is read must be fit to write.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const Kind kind : {Kind::Contact, Kind::CalendarEntry, Kind::TextMessage}) {
        for (const Content& item : versit::read(kind, bytes)) {
            if (versit::write(item).isEmpty() || !fromStoredForm(toStoredForm(item)))
                std::abort();
        }
    }
    fromStoredForm(bytes);
    return 0;
}
