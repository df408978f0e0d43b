#include "tessaly/model/mms/attachmentfile_image.h"
#include "tessaly/model/mms/attachmentfile_text.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"

#include <QRect>

#include <cstdlib>

/// Lays out a presentation over a message that has a picture and a text, writes it and reads it
/// again: the slides must survive.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMessageMMS message;
    message.SetContentLoaded(true);
    auto* picture = new CAttachmentFile_Image;
    picture->SetFilePath(QStringLiteral("a.jpg"));
    picture->SetContentName(QStringLiteral("pic"));
    message.AddAttachmentFile(picture);
    message.AddAttachmentFile(
        new CAttachmentFile_Text(QStringLiteral("hi"), QStringLiteral("t.txt")));
    message.SetSmilData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    message.ParseSmil();
    for (const CSmilRegion& region : message.GetRegions()) {
        QRect rect;
        region.GetRect(QSize(message.GetWidth(), message.GetHeight()), rect);
    }

    const int slides = message.GetSlideCount();
    message.WriteSmil();
    CMessageMMS copy;
    copy.CopyContentFrom(&message, CMessageMMS::CopyExact);
    copy.ParseSmil();
    if (copy.GetSlideCount() != slides)
        std::abort();
    return 0;
}
