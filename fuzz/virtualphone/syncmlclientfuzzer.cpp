#include "virtualphone/core/phonestore.h"
#include "virtualphone/syncml/client/clientsession.h"
#include "virtualphone/syncml/codec/codec.h"

#include <cstdlib>

using namespace virtualphone;
using namespace virtualphone::syncml;

namespace {

/// A server's notification that alerts the contacts.
const QByteArray kNotification = QByteArray(16, '\0')
                                 + QByteArray("\x03\x18\x00\x00\x00\x00\x00\x07Harvane\x10"
                                              "\x60\x00\x00\x07\x08"
                                              "Contacts",
                                              29);

const PhoneState& fuzzedPhone()
{
    static const PhoneState phone = [] {
        PhoneState state;
        state.serial = u"350000000000099"_qs;
        state.plugged = true;
        addPhone(state);
        return state;
    }();
    return phone;
}

/// What is read must be written again in its encoding and read as the same.
void checkRoundTrip(const Element& root, Encoding encoding)
{
    const std::optional<Element> again = decode(encode(root, encoding, Version::V12));
    if (!again || again->name != root.name)
        std::abort();
}

} // namespace

/// Reads the bytes as a message in either encoding, as a server's notification, and as the
/// server's answer to the phone's first package.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    Encoding encoding = Encoding::Xml;
    if (const std::optional<Element> root = decode(bytes, &encoding))
        checkRoundTrip(*root, encoding);
    readNotification(bytes);

    ClientSession session(fuzzedPhone(), ClientSettings::of(fuzzedPhone()));
    if (!session.startAlerted(kNotification))
        std::abort();
    (void)session.receive(bytes);
    return 0;
}
