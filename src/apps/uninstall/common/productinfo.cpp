#include "uninstall/common/productinfo.h"

#include "platform/msi/products.h"

namespace uninstall {

namespace msi = platform::msi;

std::optional<QByteArray> productProperty(const QByteArray& productCode, const char* property)
{
    char none[1] = {};
    std::uint32_t size = 0;
    std::uint32_t result = msi::productInfo(productCode.constData(), property, none, &size);
    if (result == msi::kSuccess)
        return QByteArray();
    if (result != msi::kMoreData)
        return std::nullopt;
    QByteArray value(qsizetype(size) + 1, '\0');
    size += 1;
    result = msi::productInfo(productCode.constData(), property, value.data(), &size);
    if (result != msi::kSuccess)
        return std::nullopt;
    value.truncate(size);
    return value;
}

} // namespace uninstall
