#pragma once

#include <QByteArray>

namespace support {

/// The XML document as xml2wbxml encodes it, with a string table unless `stringTable` is false.
/// The test fails where the tool does.
QByteArray wbxmlOf(const QByteArray& xml, bool stringTable = true);

} // namespace support
