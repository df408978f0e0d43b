#pragma once

// How the element objects read their children from a scanned message and write them as text XML
// or WBXML. Text XML values are read as UTF-8 and written escaped, so that a value from the phone
// can never add markup to a message.

#include "syncml/codec.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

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
/// True when the range holds the element's start and end tags.
bool hasOwnTags(const CTagPtrArray* tags, const QString& name, int from, int to);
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

/// Makes the owned object when there is none: 0 made, 1 there was one.
template<typename Object>
int createOwned(std::unique_ptr<Object>& owned)
{
    if (owned)
        return 1;
    owned = std::make_unique<Object>();
    return 0;
}

/// Deletes the owned object: 0 deleted, 1 there was none.
template<typename Object>
int deleteOwned(std::unique_ptr<Object>& owned)
{
    if (!owned)
        return 1;
    owned.reset();
    return 0;
}

/// When the range has a child element of the name, `child` becomes a new object read from it,
/// or none when that element does not read. Without such a child `child` stays as it is.
template<typename Child>
void parseOwned(std::unique_ptr<Child>& child, const QString& name, CTagPtrArray* tags,
                CStreamHandler* source, int from, int to)
{
    const int index = findStart(tags, name, from, to);
    if (index < 0)
        return;
    child = std::make_unique<Child>();
    const int last = pairOf(tags, index);
    if (last < 0 || syncmodel::failed(child->Parse(tags, source, index, last)))
        child.reset();
}

/// Every child element of the name, each read into a new object appended to `list` and told to
/// `afterEach` with its range. False when one did not read (it is left out).
template<typename Element, typename List>
bool parseEach(CTagPtrArray* tags, CStreamHandler* source, const QString& name, int from, int to,
               List& list, const std::function<void(Element&, int, int)>& afterEach = {})
{
    bool all = true;
    for (int index = findStart(tags, name, from, to); index >= 0;) {
        const int last = pairOf(tags, index);
        auto element = std::make_unique<Element>();
        if (last < 0 || syncmodel::failed(element->Parse(tags, source, index, last))) {
            all = false;
        } else {
            if (afterEach)
                afterEach(*element, index, last);
            list.Add(std::move(element));
        }
        if (last < 0)
            break;
        index = findStart(tags, name, last + 1, to);
    }
    return all;
}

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
