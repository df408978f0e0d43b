#pragma once

#include "syncmodel/xml/xmlparser.h"
#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/export.h"

namespace bookmarks {

using syncmodel::HRESULT;

/// The reader of the bookmark file: it turns the tag list of the whole file into folder lists,
/// and keeps every tag outside the lists, with the text after it, as a generic element.
class KAVREL_EXPORT CFFBKMParser : public syncmodel::CXMLParser
{
public:
    explicit CFFBKMParser(syncmodel::CStreamHandler* source);

    /// Where the top-level elements go; the caller owns list and elements.
    void SetObjectList(syncmodel::CXMLObjectArray* list) { m_objects = list; }

    HRESULT TokenToName(std::uint8_t, QString*, std::int32_t) override;
    HRESULT BuildObjects() override;
    bool UsesLevelPairing() override { return false; }
    HRESULT CheckRoot(std::uint8_t) override;

    /// True for the tags that the bookmark grammar consumes: A, DT, H3, P, DL, HR and DD.
    static bool IsBookmarkTag(const QString& tagText);

    /// Whether `BuildObjects` ran since the parser was made.
    bool Built() const { return m_built; }
    /// The top-level folder lists that were dropped because something in them was malformed.
    int DroppedLists() const { return m_droppedLists; }

private:
    syncmodel::CXMLObjectArray* m_objects = nullptr;
    bool m_built = false;
    int m_droppedLists = 0;
};

} // namespace bookmarks
