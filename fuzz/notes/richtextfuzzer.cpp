/*
 * Copies the input into a block of the runtime's memory, because the walk takes a handle and not a
 * pointer, then walks it once per callback and traps if a found object's name differs in size from
 * its header's length.
 */
#include "notes/api/exports.h"

#include "sync/engines/notes/records/compositerecords.h"

#include <cstring>

/// Any bytes walked as a rich-text value and as a file object, with the engine's two actions.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Keeps the size within 16 bits.
    if (size > 0xFFFF)
        return 0;
    notes::DHANDLE block = notes::NULLHANDLE;
    if (OSMemAlloc(0, notes::DWORD(size), &block) != notes::NOERROR)
        return 0;
    // Empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0)
        std::memcpy(OSLockObject(block), data, size);
    std::vector<notesengine::CAttachInfo> attachments;
    EnumCompositeBuffer({block, 0}, notes::DWORD(size), notesengine::CollectAttachmentsCallback,
                        &attachments);
    notesengine::FileObjectRecord object;
    EnumCompositeBuffer({block, 0}, notes::DWORD(size), notesengine::ReadFileObjectCallback,
                        &object);
    if (object.found && object.name.size() != object.head.FileNameLength)
        __builtin_trap();
    OSMemFree(block);
    return 0;
}
