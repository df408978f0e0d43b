#include "tessaly/model/mms/attachmentfile_businesscard.h"

namespace {
const QString kCardType = u"text/x-vCard"_qs;
}

CAttachmentFile_BusinessCard::CAttachmentFile_BusinessCard()
{
    SetMimeType(kCardType);
}

CAttachmentFile_BusinessCard::CAttachmentFile_BusinessCard(const QByteArray& vCard,
                                                           const QString& fileName)
{
    SetFilePath(fileName);
    SetData(vCard);
    SetMimeType(kCardType);
}
