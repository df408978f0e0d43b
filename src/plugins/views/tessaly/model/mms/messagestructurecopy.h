#pragma once

#include "tessaly/model/mms/messagemms.h"

#include <QHash>

class AAttachmentFile;
class CAttachment;
class CMessageSlide;

/// A message with the same root size, regions, files and slides as another, whose files share the
/// other's data. What is done to it leaves the other alone, so it answers what a change would make
/// of the message, above all its size, before the change is made.
class CMessageStructureCopy
{
public:
    explicit CMessageStructureCopy(const CMessageMMS& source);

    CMessageMMS& message() { return m_copy; }
    /// The copy of one of the source's slides; null for null or a slide of another message.
    CMessageSlide* slide(const CMessageSlide* original) const { return m_slides.value(original); }
    /// The copy of one of the source's files; null for null or a file of another message.
    AAttachmentFile* file(const AAttachmentFile* original) const { return m_files.value(original); }

private:
    void copyFiles(const CMessageMMS& source);
    void copySlides(const CMessageMMS& source);
    CAttachment* copyItem(const CAttachment& item) const;

    CMessageMMS m_copy;
    QHash<const AAttachmentFile*, AAttachmentFile*> m_files;
    QHash<const CMessageSlide*, CMessageSlide*> m_slides;
};
