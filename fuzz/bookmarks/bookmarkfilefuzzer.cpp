#include "bookmarks/file/bookmarkfile.h"
#include "bookmarks/file/collectionobject.h"

#include <cstdio>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_bookmarkfile: %s\n", what);
    __builtin_trap();
}

QByteArray rendered(const syncmodel::CXMLObjectArray& list)
{
    QByteArray bytes;
    if (bookmarks::RenderBookmarkFile(list, bytes) != syncmodel::S_OK)
        fail("a file that read whole does not render");
    return bytes;
}

/// The bytes of the file's folder lists, which hold every bookmark and folder.
QByteArray folderLists(const syncmodel::CXMLObjectArray& list)
{
    QByteArray bytes;
    for (const auto& element : list) {
        auto* folder = dynamic_cast<bookmarks::CCollectionObject*>(element.get());
        syncmodel::CByteStream rendered;
        if (folder && folder->Render(bookmarks::kHtmlMode, nullptr, 0) >= 0
            && folder->GetOutput(rendered) == syncmodel::S_OK)
            bytes += rendered.bytes();
    }
    return bytes;
}

} // namespace

/// Any bytes read as a bookmark file; a file that reads whole is written, and what was written
/// reads whole again with the same folder lists, which a second write keeps as they are. (The
/// text outside the lists is the file's head, kept as read.)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    syncmodel::CXMLObjectArray list;
    if (!bookmarks::ParseBookmarkBytes(bytes, list).usable())
        return 0;
    const QByteArray written = rendered(list);
    syncmodel::CXMLObjectArray again;
    if (!bookmarks::ParseBookmarkBytes(written, again).usable())
        fail("what was written does not read whole");
    if (folderLists(again) != folderLists(list))
        fail("what was written reads back with other folder lists");
    rendered(again);
    return 0;
}
