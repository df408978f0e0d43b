#pragma once

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/results.h"
#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace syncmodel {
class CStreamHandler;
class CTagPtrArray;
class CXMLParser;
} // namespace syncmodel

namespace bookmarks {

using syncmodel::CByteStream;
using syncmodel::HRESULT;

/// The one rendering mode of the bookmark file.
inline constexpr int kHtmlMode = 0;

/// What every element of a bookmark file can do besides reading itself from its tags: write
/// itself as the file's HTML. The tag kind of the element is 0 for a start tag, 1 for an end tag.
class KAVREL_EXPORT CBookmarkElement : public syncmodel::CXMLObject
{
public:
    /// Drops the last rendering, writes the element with `WriteHtml` into a fresh stream that the
    /// element keeps, and answers its length, or −1 (keeping nothing) when writing failed.
    int Render(int mode, syncmodel::CXMLParser* parser, int unused);
    /// Replaces `out` with the element's HTML: E_FAIL for a mode other than 0, else 0.
    virtual HRESULT WriteHtml(CByteStream* out, int mode) = 0;
};

/// The bytes between the end of tag `index` and the start of tag `until`, or of the file's end
/// when `until` lies beyond the tags.
CByteStream TagTextBytes(const syncmodel::CTagPtrArray& tags, syncmodel::CStreamHandler& source,
                         int index, int until);
/// The text of tag `index` up to its partner, or up to the next tag when it has none.
CByteStream TagTextToPartnerOrNext(const syncmodel::CTagPtrArray& tags,
                                   syncmodel::CStreamHandler& source, int index);

/// The value of `key` in one attribute word: the key, an equals sign and a double quote must
/// occur in it, and the value runs to the next double quote of the same word. `found` tells
/// whether the key occurs at all; the value is empty without its closing quote.
bool AttributeValue(const QString& word, const QString& key, bool* found, QString* value);

/// A title or name from outside the file as the file holds it: "&", "<" and ">" as entities.
KAVREL_EXPORT QString HeldText(const QString& plain);
/// A url from outside the file as the file holds it: '"', "<" and ">" percent-encoded, so that
/// it stays one attribute value.
KAVREL_EXPORT QString HeldUrl(const QString& url);
/// Held text as a user reads it: the entity references replaced.
KAVREL_EXPORT QString PlainText(const QString& held);

} // namespace bookmarks
