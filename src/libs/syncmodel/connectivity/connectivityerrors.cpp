/*
 * Maps a connectivity code to a pair of string ids, loads both texts from the resources and, at
 * diagnostic logging levels, adds the code's name and number to the message. The detail text is
 * never extended.
 */
#include "syncmodel/connectivity/connectivityerrors.h"

#include "phone/codenames.h"

#include "platform/resources/formatmessage.h"
#include "platform/resources/resourcemodule.h"

namespace syncmodel {
namespace {

struct ErrorTexts
{
    std::uint32_t code;
    std::uint32_t message;
    std::uint32_t detail;
};

constexpr std::uint32_t kGeneralMessage = 4002;
constexpr std::uint32_t kGeneralDetail = 4003;

constexpr ErrorTexts kErrorTexts[] = {
    {0x80100015, 4015, 20144}, // not enough memory on the PC
    {0x80300001, 4015, 20144}, // the phone's memory is full
    {0x80200006, 4006, 4007},  // connection lost
    {0x80200007, 4006, 4007},  // connection removed
};

// A code outside the table still gets texts: 0x80200007 gives 4006 and 4007, an unlisted one the
// general pair 4002 and 4003.
ErrorTexts textsOf(std::uint32_t code)
{
    for (const ErrorTexts& texts : kErrorTexts) {
        if (texts.code == code)
            return texts;
    }
    return {code, kGeneralMessage, kGeneralDetail};
}

QString stringOf(const platform::ResourceModule* strings, std::uint32_t id)
{
    return strings ? strings->string(id).value_or(QString()) : QString();
}

} // namespace

void GetConnectivityErrorTexts(std::uint32_t code, const platform::ResourceModule* strings,
                               std::uint16_t loggingLevel, QString& message, QString* detail)
{
    const ErrorTexts texts = textsOf(code);
    message = stringOf(strings, texts.message);
    if (detail)
        *detail = stringOf(strings, texts.detail);
    if (loggingLevel < kDiagnosticsLoggingLevel)
        return;
    // Without resources the message is empty here, so the error line then stands alone, with no
    // blank line before it.
    if (!message.isEmpty())
        message += u"\n\n"_qs;
    message += platform::formatMessage(u"Error code: %s (0x%08lX).",
                                       phone::ConnectivityErrorName(phone::Code(code)), code);
}

} // namespace syncmodel
