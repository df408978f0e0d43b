#pragma once

#include "virtualphone/syncml/codec/element.h"

namespace virtualphone::syncml {

/// The WBXML token of a name on its page (the low six bits of its tag byte); 0 for none.
std::uint8_t tokenOf(Page page, QByteArrayView name);
/// Empty for a token that the page lacks.
QByteArray nameOf(Page page, std::uint8_t token);

/// The public identifiers of the two document types in each version.
std::uint32_t publicIdOf(QByteArrayView rootName, Version version);
/// Whether `publicId` is that of a SyncML or DevInf document, and which page it starts on.
std::optional<Page> pageOfPublicId(std::uint32_t publicId);
std::optional<Page> pageOfPublicIdText(QByteArrayView text);

} // namespace virtualphone::syncml
