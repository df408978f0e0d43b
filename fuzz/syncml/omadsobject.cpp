/*
 * Puts arbitrary bytes through the OMA DS scanner and object readers. One scan fills a single
 * token array, and each document kind then looks in it for its own root, so input with neither
 * root exercises just scanning and pairing.
 */
#include "syncml/omads/omaemailobject.h"
#include "syncml/omads/omaxmlparser.h"

using namespace syncml;

namespace {

template<typename Document>
void readAndWrite(const QString& root, CTagPtrArray& tags, CStreamHandler& stream,
                  COMAXMLParser& parser)
{
    const int start = tags.FindTag(root, syncmodel::kStartTag, 0, -1);
    if (start < 0)
        return;
    Document document;
    if (document.Parse(&tags, &stream, start, tags.GetAt(start)->GetMatchIndex()) >= 0)
        document.Write(false, &parser, nullptr);
}

} // namespace

/// An OMA DS e-mail or folder document, scanned, read and written back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CStreamHandler stream(CByteStream(data, int(size)));
    COMAXMLParser parser(&stream);
    parser.ParseStream(false, false, true);
    CTagPtrArray& tags = parser.GetTokens();
    // Pairing must precede the reads: readAndWrite takes a document's end from its start tag's
    // match index.
    tags.PairTags({}, false);
    readAndWrite<COMAEmailObject>(u"Email"_qs, tags, stream, parser);
    readAndWrite<COMAFolderObject>(u"Folder"_qs, tags, stream, parser);
    return 0;
}
