/*
 * Packs a slide show into one encoded multimedia message. toMultimediaMessage() fills the codec's
 * header and its multipart container, and encode() writes both out as bytes, which become the
 * content of the Message. Each slide adds its media as separate parts, and a SMIL presentation
 * made alongside refers to them by file name. The address and date go both into the encoded header
 * and into the Message itself.
 */
#include "virtualphone/vphone/samples/slideshow.h"

#include "gantry/mmscodec2.h"
#include "phone/api/conversions.h"

namespace virtualphone {
namespace {

// Names the part as well as the header's start parameter, which must agree for the presentation to
// be found.
constexpr char kPresentationName[] = "pres.smil";
constexpr char16_t kOwnNumber[] = u"+15551000000";

constexpr char kLayout[] =
    R"(<head><layout><root-layout width="240" height="320"/>)"
    R"(<region id="Image" width="100%" height="70%" left="0%" top="0%" fit="meet"/>)"
    R"(<region id="Text" width="100%" height="30%" left="0%" top="70%" fit="scroll"/>)"
    R"(</layout></head>)";

struct Part
{
    QByteArray name;
    const char* mimeType;
    QByteArray data;
};

/// Adds the slide's media to `parts` and answers its SMIL element.
QByteArray addSlide(const Slide& slide, const QByteArray& stem, std::vector<Part>& parts)
{
    // The first member opens the element, region included, and the order here is the order in the
    // SMIL. Sound has no region, as it takes no room on the screen.
    const std::pair<const char*, Part> media[] = {
        {R"(img region="Image")", {stem + ".jpg", "image/jpeg", slide.jpeg}},
        {R"(video region="Image")", {stem + ".3gp", "video/3gpp", slide.video}},
        {"audio", {stem + ".amr", "audio/amr", slide.amr}},
        {R"(text region="Text")", {stem + ".txt", "text/plain", slide.text.toUtf8()}}};

    QByteArray element = R"(<par dur="5000ms">)";
    for (const auto& [tag, part] : media) {
        // What is empty gets neither an element nor a part, so the SMIL refers to nothing absent.
        // A first slide with a picture and text yields slide1.jpg and slide1.txt.
        if (part.data.isEmpty())
            continue;
        element += '<' + QByteArray(tag) + " src=\"" + part.name + "\"/>";
        parts.push_back(part);
    }
    return element + "</par>";
}

void fillBody(gantry::CMultipartContainer& body, const std::vector<Slide>& slides)
{
    // The presentation holds the first place from the start, but its data must wait until all
    // slides have given their elements. It is reached through front() later, since adding parts
    // may move the vector's contents.
    std::vector<Part> parts{{kPresentationName, "application/smil", {}}};
    QByteArray elements;
    for (std::size_t index = 0; index < slides.size(); ++index)
        elements += addSlide(slides[index], "slide" + QByteArray::number(index + 1), parts);
    parts.front().data = "<smil>" + QByteArray(kLayout) + "<body>" + elements + "</body></smil>";

    for (const Part& part : parts) {
        auto file = std::make_unique<gantry::CMultipartFile>();
        file->PutFilename(part.name.constData());
        file->PutContentID(part.name.constData());
        file->PutMIMEType(part.mimeType);
        file->PutFileType(gantry::MapMimeStringToTypeCode(part.mimeType));
        // The size goes along because media may contain zero bytes.
        file->PutFileData(part.data.constData(), int(part.data.size()));
        // release() gives up the pointer, so from here on the file belongs to the container.
        body.AttachMultipartFile(file.release());
    }
}

void fillHeader(gantry::CMMSHeader& header, const SlideShow& show)
{
    // Any other type counts as sent by this phone, which swaps sender and recipient and changes
    // the kind of message.
    const bool isReceived = show.type == phone::kMessageReceived;
    header.SetMessageType(isReceived ? gantry::kMessageTypeRetrieveConfirmation
                                     : gantry::kMessageTypeSendRequest);
    header.SetFrom(isReceived ? phone::wide(show.address) : kOwnNumber);
    header.AddTo(isReceived ? kOwnNumber : phone::wide(show.address));
    header.SetDate(std::uint32_t(show.date.toSecsSinceEpoch()));
    header.SetSubject(phone::wide(show.subject));
    header.SetStartParam(kPresentationName);
}

QByteArray encode(gantry::CMMSCodec2& codec)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (!stream)
        throw std::bad_alloc();
    codec.WriteMMSHeaderToMessage(stream, codec.GetHeader());
    codec.WriteMultipartFilesToMessage(stream, codec.GetMultipartContainer());
    // `buffer` and `size` are reliable only after the stream is flushed or closed, so this must
    // come before the copy. The memory is the caller's to free, which can follow at once as
    // QByteArray has its own copy.
    std::fclose(stream);
    const QByteArray bytes(buffer, qsizetype(size));
    std::free(buffer);
    return bytes;
}

} // namespace

Message toMultimediaMessage(const SlideShow& show)
{
    gantry::CMMSCodec2 codec;
    fillHeader(*codec.GetHeader(), show);
    fillBody(*codec.GetMultipartContainer(), show.slides);

    Message message = Message::fromMultimedia(encode(codec), show.type, show.status);
    message.addresses.push_back({show.address});
    message.date = phone::toDateRecord(show.date.toUTC());
    return message;
}

} // namespace virtualphone
