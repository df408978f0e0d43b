#include "tessaly/model/mms/attachmentfile.h"

#include "tessaly/model/utils/utils.h"

#include <QIODevice>

AAttachmentFile::AAttachmentFile()
    : m_contentName(CUtils::GenerateUniqueName({}))
{}

void AAttachmentFile::CopyDataFrom(const AAttachmentFile* other)
{
    if (!other)
        return;
    m_data = other->m_data;
    m_contentName = other->m_contentName;
    m_fileName = other->m_fileName;
    m_originalName = other->m_originalName;
    m_mimeType = other->m_mimeType;
    m_partNumber = other->m_partNumber;
    m_useCount = 0;
}

void AAttachmentFile::LoadFromDevice(QIODevice* device, const QString& fileName,
                                     const QString& mimeType)
{
    if (!device || !device->open(QIODevice::ReadOnly))
        return;
    m_fileName = fileName;
    m_mimeType = mimeType;
    m_data = device->readAll();
    device->close();
}
