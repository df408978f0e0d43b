#include "simplemapi/store/mailstore.h"

#include <QJsonDocument>

using mailstore::MailMessage;

/// Any bytes read as a message file; a message that reads is written and reads again the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!document.isObject())
        return 0;
    const std::optional<MailMessage> message = MailMessage::fromJson(document.object());
    if (!message)
        return 0;
    const QJsonObject written = message->toJson();
    const std::optional<MailMessage> again = MailMessage::fromJson(written);
    if (!again || again->toJson() != written)
        __builtin_trap();
    return 0;
}
