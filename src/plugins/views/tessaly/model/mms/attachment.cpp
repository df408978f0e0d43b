#include "tessaly/model/mms/attachment.h"

#include "tessaly/model/mms/attachmentfile.h"

#include <QUuid>

namespace {

QString defaultRegion(const AAttachmentFile* file)
{
    switch (file ? file->GetKind() : AAttachmentFile::KindUnusable) {
    case AAttachmentFile::KindImage:
    case AAttachmentFile::KindVideo:
        return u"Image"_qs;
    case AAttachmentFile::KindText:
        return u"Text"_qs;
    default:
        return {};
    }
}

} // namespace

CAttachment::CAttachment(AAttachmentFile* file)
    : mp_file(file)
    , m_id(QUuid::createUuid().toString())
    , m_region(defaultRegion(file))
{}

CAttachment::CAttachment(const CAttachment* other)
{
    if (!other)
        return;
    mp_file = other->mp_file;
    m_id = other->m_id;
    m_region = other->m_region;
    m_title = other->m_title;
    m_begin = other->m_begin;
    m_end = other->m_end;
}
