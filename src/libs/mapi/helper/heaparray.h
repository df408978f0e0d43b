#pragma once

#include "mapi/api/codes.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace mapi {

class CMapiHelper;

/// The memory in which the access layer builds the texts, bytes, number arrays and blocks that it
/// hands to the library. Everything taken stays valid until the arena is freed as a whole.
/// Blocks linked to a parent block are freed by the library with their parent.
class CHeapArray
{
public:
    /// Without a label the arena is called "Global". `owner` (may be null) gives the library's
    /// memory functions.
    explicit CHeapArray(CMapiHelper* owner = nullptr, const QString& label = {});
    CHeapArray(const CHeapArray&) = delete;
    CHeapArray& operator=(const CHeapArray&) = delete;
    virtual ~CHeapArray();

    const QString& GetLabel() const { return m_label; }

    /// A zero-filled block of the library: linked to `parent` when given, else listed here.
    /// Null without an owner or its memory functions.
    void* AllocateMapiBlock(ULONG size, void* parent = nullptr);
    /// Null for a count of 0.
    std::int32_t* AllocateLongs(ULONG count);
    /// Null for a length of 0 or a null source.
    std::uint8_t* CopyBytes(const void* source, ULONG length);
    /// With its terminator; in a block linked to `parent` when given and the owner can link.
    char16_t* CopyWideString(QStringView text, void* parent = nullptr);
    char* CopyString(const char* text);
    /// The text in the system code page, with its terminator.
    char* ToAnsi(QStringView text);

    /// Frees everything; the arena can be used again.
    void FreeAll();

private:
    QString m_label;
    CMapiHelper* m_owner = nullptr;
    std::vector<char16_t*> m_wideTexts;
    std::vector<char*> m_narrowTexts;
    std::vector<std::uint8_t*> m_byteCopies;
    std::vector<std::int32_t*> m_numberArrays;
    std::vector<void*> m_mapiBlocks;
};

} // namespace mapi
