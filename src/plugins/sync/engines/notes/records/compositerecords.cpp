/*
 * Copies names, heads and moments out of packed Notes records into containers that own their
 * bytes. The two callbacks get one record at a time and write through an untyped context, so the
 * caller must pass exactly the type each one casts to. They return NOERROR even for records they
 * skip, which lets the enumeration go on. Lengths are checked before anything is read.
 */
#include "sync/engines/notes/records/compositerecords.h"

#include <cstring>

namespace notesengine {

using namespace notes;

STATUS ReadFileObjectCallback(const char* record, WORD type, DWORD length, void* context)
{
    auto* object = static_cast<FileObjectRecord*>(context);
    if (!record || !object || type != SIG_CD_FILEOBJECT || length < sizeof(FILEOBJECT))
        return NOERROR;
    FILEOBJECT head{};
    std::memcpy(&head, record, sizeof head);
    // The subtraction cannot wrap, because the check above ensured that length covers the head.
    if (head.FileNameLength > length - sizeof head)
        return NOERROR;
    object->head = head;
    object->name = QByteArray(record + sizeof head, head.FileNameLength);
    object->found = true;
    return NOERROR;
}

STATUS CollectAttachmentsCallback(const char* record, WORD type, DWORD length, void* context)
{
    auto* attachments = static_cast<AttachInfoArray*>(context);
    if (!record || !attachments || type != SIG_CD_HOTSPOTBEGIN || length < sizeof(CDHOTSPOTBEGIN))
        return NOERROR;
    CDHOTSPOTBEGIN head{};
    std::memcpy(&head, record, sizeof head);
    if (!(head.Type & HOTSPOTREC_TYPE_FILE))
        return NOERROR;
    const char* data = record + sizeof head;
    const std::size_t size = length - sizeof head;
    const char* storedEnd = static_cast<const char*>(std::memchr(data, '\0', size));
    if (!storedEnd)
        return NOERROR;
    // The second search starts behind the first zero and may cover only what is left, possibly
    // nothing.
    const std::size_t rest = size - std::size_t(storedEnd + 1 - data);
    const char* shownEnd = static_cast<const char*>(std::memchr(storedEnd + 1, '\0', rest));
    if (!shownEnd)
        return NOERROR;
    CAttachInfo info;
    info.storedName = QByteArray(data, storedEnd - data);
    info.shownName = QByteArray(storedEnd + 1, shownEnd - storedEnd - 1);
    attachments->push_back(std::move(info));
    return NOERROR;
}

std::vector<TIMEDATE> TimeListMoments(const char* value, DWORD length)
{
    std::vector<TIMEDATE> moments;
    if (!value || length < sizeof(RANGE))
        return moments;
    RANGE head{};
    std::memcpy(&head, value, sizeof head);
    // Whole moments that the bytes can hold: a head announcing 5 entries with 24 bytes behind it
    // yields 24 / 8 = 3.
    const DWORD fit = (length - DWORD(sizeof head)) / DWORD(sizeof(TIMEDATE));
    const DWORD count = std::min<DWORD>(head.ListEntries, fit);
    moments.resize(count);
    for (DWORD index = 0; index < count; ++index)
        std::memcpy(&moments[index], value + sizeof head + index * sizeof(TIMEDATE),
                    sizeof(TIMEDATE));
    return moments;
}

} // namespace notesengine
