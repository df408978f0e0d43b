#pragma once

// How the element objects read their children from a scanned message and write them as text XML
// or WBXML. Text XML values are read as UTF-8 and written escaped, so that a value from the phone
// can never add markup to a message.

#include "syncml/codec.h"

#include <QString>

#include <cstdint>

namespace syncml::io {

// Reading. Every search looks at the direct children of [from, to] only.

/// The start tag of the element, or −1.
int findStart(const CTagPtrArray* tags, const QString& name, int from, int to);
/// True when the empty element (with or without attributes) is a direct child.
bool hasEmpty(const CTagPtrArray* tags, const QString& name, int from, int to);
/// The index of the tag's pair, or −1 without tag or pair.
int pairOf(const CTagPtrArray* tags, int index);
/// True, with the element's decoded text, when the child is there and readable.
bool readChild(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int from, int to,
               QString& out);
/// The text of the element at the index, or an empty text.
QString contentText(CTagPtrArray* tags, CStreamHandler* source, int index);

enum class Location { Absent, WithoutUri, Complete };
/// A Target or Source child: its LocName when there, its LocURI.
Location readLocation(CTagPtrArray* tags, CStreamHandler* source, const QString& element, int from,
                      int to, QString& uri, QString& name);

/// Leading blanks and digits as an unsigned decimal; no digits give 0.
std::uint32_t unsignedNumber(const QString& text);
/// An optional sign and leading digits; no digits give 0.
std::int32_t signedNumber(const QString& text);

// Writing. Each appends one element to `out`.

void appendText(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
                const QString& value, const QString& attributes = {});
/// Text XML: the value in a CDATA section. WBXML: an inline string.
void appendCData(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
                 const QString& value);
/// WBXML: the value's UTF-8 bytes as opaque data.
void appendOpaque(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
                  const QString& value, const QString& attributes = {});
void appendEmpty(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token);
void appendStart(CByteStream& out, bool wbxml, const QString& name, std::uint8_t token,
                 const QString& attributes = {});
void appendEnd(CByteStream& out, bool wbxml, const QString& name);
/// A Target or Source with its LocURI and, when there is one, its LocName: false (nothing
/// written) for an empty LocURI.
bool appendLocation(CByteStream& out, bool wbxml, const QString& element, std::uint8_t token,
                    const QString& uri, const QString& name);
/// The object's whole element, when it writes anything: true when it did.
bool appendObject(CByteStream& out, CXMLObject* object, bool wbxml, CXMLParser* parser,
                  const CProtocolMode* version);

} // namespace syncml::io
