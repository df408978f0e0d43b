#include "bookmarks/file/bookmarkfile.h"

/// Any bytes read as a bookmark file; a file that reads whole is written, and what was written
/// reads whole again and writes the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    syncmodel::CXMLObjectArray list;
    if (!bookmarks::ParseBookmarkBytes(bytes, list).usable())
        return 0;
    QByteArray written;
    if (bookmarks::RenderBookmarkFile(list, written) != syncmodel::S_OK)
        __builtin_trap();
    syncmodel::CXMLObjectArray again;
    if (!bookmarks::ParseBookmarkBytes(written, again).usable())
        __builtin_trap();
    QByteArray rewritten;
    if (bookmarks::RenderBookmarkFile(again, rewritten) != syncmodel::S_OK)
        __builtin_trap();
    QByteArray third;
    syncmodel::CXMLObjectArray last;
    bookmarks::ParseBookmarkBytes(rewritten, last);
    bookmarks::RenderBookmarkFile(last, third);
    if (third != rewritten)
        __builtin_trap();
    return 0;
}
