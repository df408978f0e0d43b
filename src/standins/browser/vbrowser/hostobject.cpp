#include "hostobject.h"

using namespace browserhost;

namespace vbrowser {

QString textOf(const nsAString& text)
{
    const char16_t* data = nullptr;
    const std::uint32_t length = NS_StringGetData(text, &data, nullptr);
    return QString::fromUtf16(data, qsizetype(length));
}

QString textOf(const nsACString& text)
{
    const char* data = nullptr;
    const std::uint32_t length = NS_CStringGetData(text, &data, nullptr);
    return QString::fromUtf8(data, qsizetype(length));
}

void setText(nsAString& container, const QString& text)
{
    nsStringContainer source;
    NS_StringContainerInit2(source, reinterpret_cast<const char16_t*>(text.utf16()),
                            std::uint32_t(text.size()), 0);
    NS_StringCopy(container, source);
    NS_StringContainerFinish(source);
}

void setText(nsACString& container, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    NS_CStringSetData(container, bytes.constData(), std::uint32_t(bytes.size()));
}

} // namespace vbrowser
