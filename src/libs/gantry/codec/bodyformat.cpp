/*
 * Reads and writes a multipart body: a count, then for each part two lengths, its headers and its
 * data. When reading, the headers and the data are cut out by their lengths first and the headers
 * are decoded through a reader of their own, so decoding them does not move the position in the
 * body. Any part that cannot be read or written ends the whole run with false.
 */
#include "gantry/codec/bodyformat.h"

#include "gantry/codec/files.h"
#include "gantry/codec/parameternames.h"
#include "gantry/codec/partfields.h"
#include "gantry/wsp/wspencoding.h"

#include <memory>

namespace gantry {
namespace {

using Wsp = CWSPEncoding;

constexpr std::uint8_t kPadding = 0x00;

void readMediaType(OctetReader& in, CMultipartFile& part)
{
    // WSP marks a short number by its top bit: 0x83 with the flag 0x80 taken off is type 3.
    if (in.peek() & Wsp::kShortIntegerFlag) {
        part.PutFileType(in.takeOctet() ^ Wsp::kShortIntegerFlag);
        return;
    }
    part.PutFileType(kTypeNone);
    if (in.peek() < Wsp::kFirstTextOctet) {
        Wsp::SkipValue(in); // a registered number beyond those that we know
        return;
    }
    const std::string name(in.takeText());
    // A name that the table knows is stored as its number, just as if the number had been sent;
    // only an unknown name is kept as text.
    if (const ContentType* known = contentTypeByName(name))
        part.PutFileType(known->code);
    else
        part.PutMIMEType(name.c_str());
}

bool namesThePart(std::uint8_t code)
{
    return code == kPartNameParameter || code == kPartFilenameParameter
           || code == kPartContentLocation;
}

/// One parameter or part header: those that name the part or tell its character set are kept, any
/// other is passed over.
void readEntry(OctetReader& in, CMultipartFile& part)
{
    const std::optional<std::uint8_t> code = readParameterName(in);
    // This looks at the value's first octet before anything consumes it. Each branch below then
    // takes exactly one value, wanted or not, so that the reader stands at the next entry.
    const bool hasText = !(in.peek() & Wsp::kShortIntegerFlag);
    if (code == Wsp::kCharsetParameter)
        part.PutContentCodepage(Wsp::DecodeCharset(in));
    else if (code && namesThePart(*code) && hasText)
        part.PutFilename(textOrNull(Wsp::DecodeEncodedString(in)));
    else if (code == kPartContentId && hasText)
        part.PutContentID(textOrNull(Wsp::DecodeEncodedString(in)));
    else
        Wsp::SkipValue(in);
}

bool readEntries(OctetReader& in, CMultipartFile& part)
{
    while (!in.atEnd()) {
        if (!in.accept(kPadding))
            readEntry(in, part);
    }
    return !in.failed();
}

bool readPartHeaders(OctetReader& headers, CMultipartFile& part)
{
    part.PutContentCodepage(0);
    // With a length in front, the content type may carry parameters, and a reader limited to that
    // length keeps them apart from the part headers behind it. Without one, it is a bare media
    // type.
    if (const std::optional<std::uint32_t> length = Wsp::DecodeValueLength(headers)) {
        OctetReader contentType(headers.take(*length));
        if (!contentType.atEnd())
            readMediaType(contentType, part);
        if (!readEntries(contentType, part))
            return false;
    } else {
        readMediaType(headers, part);
    }
    return readEntries(headers, part);
}

bool writeAll(std::FILE* stream, OctetView octets)
{
    return writeOctets(stream, octets) == std::ssize(octets);
}

bool WriteMultipartFileToMessage(std::FILE* stream, CMultipartFile& part)
{
    const OctetView contentType = part.GetMultipartContentType();
    const OctetView headers = part.GetMultipartHeader();
    Octets lengths;
    // The first length covers the content type and the headers together, 5 and 20 octets giving
    // 25, because readBodyEntry takes both as one run.
    Wsp::EncodeUintvar(std::uint32_t(contentType.size() + headers.size()), lengths);
    Wsp::EncodeUintvar(part.GetDataSize(), lengths);
    return writeAll(stream, lengths) && writeAll(stream, contentType) && writeAll(stream, headers)
           && part.WriteData(stream) == part.GetDataSize();
}

} // namespace

bool readBody(OctetReader& in, CMultipartContainer& container)
{
    container.ResetContainer();
    for (std::uint32_t left = Wsp::DecodeUintvar(in); left > 0; --left) {
        auto part = std::make_unique<CMultipartFile>();
        if (!readBodyEntry(in, *part))
            return false;
        // The part is given up to the container only once it was read; a failed one is freed here.
        // Parts attached before a failure stay in the container.
        container.AttachMultipartFile(part.release());
    }
    return !in.failed();
}

bool readBodyEntry(OctetReader& in, CMultipartFile& part)
{
    const std::uint32_t headersLength = Wsp::DecodeUintvar(in);
    const std::uint32_t dataLength = Wsp::DecodeUintvar(in);
    OctetReader headers(in.take(headersLength));
    const OctetView data = in.take(dataLength);
    // An entry without headers or without data counts as malformed.
    if (headers.atEnd() || data.empty())
        return false;
    return readPartHeaders(headers, part) && part.PutFileData(data.data(), int(data.size()));
}

bool writeBody(std::FILE* stream, const CMultipartContainer& container)
{
    Octets count;
    Wsp::EncodeUintvar(container.GetCountOfFiles(), count);
    if (!writeAll(stream, count))
        return false;

    int index = 0;
    // The container moves the index on; a null part ends the loop.
    while (CMultipartFile* part = container.GetNextMultipartFile(index)) {
        if (!WriteMultipartFileToMessage(stream, *part))
            return false;
    }
    return true;
}

} // namespace gantry
