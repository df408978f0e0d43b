#include "tessaly/model/mms/attachmentfile_text.h"

namespace {
const QString kTextType = u"text/plain"_qs;
}

CAttachmentFile_Text::CAttachmentFile_Text()
{
    SetMimeType(kTextType);
}

CAttachmentFile_Text::CAttachmentFile_Text(const QString& text, const QString& fileName)
{
    SetText(text);
    SetFilePath(fileName);
    SetMimeType(kTextType);
}

void CAttachmentFile_Text::SetText(const QString& text)
{
    SetData(text.toUtf8());
}

QString CAttachmentFile_Text::GetText() const
{
    return QString::fromUtf8(GetDataRef());
}
