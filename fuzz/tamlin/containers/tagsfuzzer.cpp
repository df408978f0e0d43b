/*
 * Reads, exports and edits the tags of one stored input, once for each of three tag kinds. The
 * kinds share the file, so a later one meets whatever the earlier writes left there.
 */
#include "inputfile.h"

#include "tamlin/base/exception.h"
#include "tamlin/contentprotection.h"
#include "tamlin/io/mcuio.h"
#include "tamlin/parameters/parameterset.h"
#include "tamlin/tags/tagbase.h"

namespace {

using namespace tamlin;

void readAndEdit(FourCC kind, const std::u16string& location)
{
    mcuIO reader;
    reader.openLocation(location, mcuIO::Mode::Read, false);
    const std::unique_ptr<CTagBase> tag = createTag(kind, reader);
    // Just the read may throw an Exception; one from opening, exporting or writing would escape
    // and end the run. Frames read before the throw stay in the tag for the export and the edit.
    try {
        tag->read();
    } catch (const Exception&) {
        // The file ends inside its tag.
    }
    ParameterSet root;
    tag->exportFrames(root.createSubset(KEY::metadata), kind);

    // Any file takes an ID3 tag, and rewriting them all would be most of the work.
    if (kind == TAMLIN_FOURCC_METADATA_ID3 && tag->frameCount() == 0)
        return;
    tag->addTextFrame(frameIdForKey(KEY::composer, kind), u"Composer");
    tag->addBinaryFrame(frameIdForKey(KEY::picture, kind), Bytes(300, 1));
    tag->write();
    tag->optimizeLayout();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string location = inputFile(data, size);
    isContentProtected(location);
    for (const FourCC kind :
         {TAMLIN_FOURCC_METADATA_WM, TAMLIN_FOURCC_METADATA_UDTA, TAMLIN_FOURCC_METADATA_ID3}) {
        readAndEdit(kind, location);
    }
    return 0;
}
