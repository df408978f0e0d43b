#pragma once

#include "virtualphone/syncml/codec/element.h"

namespace virtualphone::syncml {

/// Elements nest no deeper than this in a message that is read.
inline constexpr int kDeepestNesting = 40;

/// The root element of a whole SyncML or DevInf document in either encoding, which `encoding`
/// then tells. Nothing for bytes that are cut short, malformed, nested too deep or of another
/// vocabulary.
std::optional<Element> decode(QByteArrayView bytes, Encoding* encoding = nullptr);

/// The document whose root is `root`, "SyncML" or "DevInf".
QByteArray encode(const Element& root, Encoding encoding, Version version);

/// An element as it would lie inside a document, to reckon how large a message grows.
qsizetype encodedSize(const Element& element, Encoding encoding, Version version);

// The two encodings on their own.
std::optional<Element> decodeWbxml(QByteArrayView bytes);
std::optional<Element> decodeXml(QByteArrayView bytes);
QByteArray encodeWbxml(const Element& root, Version version);
/// Without an XML declaration when `isInner`, for a document inside another.
QByteArray encodeXml(const Element& root, Version version, bool isInner = false);

} // namespace virtualphone::syncml
