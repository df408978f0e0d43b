#include "mapi/helper/heaparray.h"

#include "mapi/helper/mapihelper.h"

#include "platform/codepage.h"

#include <algorithm>
#include <cstring>

namespace mapi {

namespace {

template<typename Element>
void freeEach(std::vector<Element*>& blocks)
{
    for (Element* block : blocks)
        delete[] block;
    blocks.clear();
}

/// A linked block comes uninitialised, and an empty text may have no characters to copy from.
char16_t* copyTerminated(QStringView text, char16_t* target)
{
    std::copy_n(text.utf16(), text.size(), target);
    target[text.size()] = u'\0';
    return target;
}

} // namespace

CHeapArray::CHeapArray(CMapiHelper* owner, const QString& label)
    : m_label(label.isNull() ? u"Global"_qs : label)
    , m_owner(owner)
{}

CHeapArray::~CHeapArray()
{
    FreeAll();
}

void* CHeapArray::AllocateMapiBlock(ULONG size, void* parent)
{
    if (!m_owner)
        return nullptr;
    void* block = nullptr;
    if (parent && m_owner->CanLink()) {
        if (m_owner->AllocateMore(size, parent, &block) != S_OK)
            return nullptr;
        return block;
    }
    if (!m_owner->CanAllocate() || m_owner->AllocateBuffer(&block, size) != S_OK || !block)
        return nullptr;
    m_mapiBlocks.push_back(block);
    return block;
}

std::int32_t* CHeapArray::AllocateLongs(ULONG count)
{
    if (count == 0)
        return nullptr;
    auto* numbers = new std::int32_t[count]();
    m_numberArrays.push_back(numbers);
    return numbers;
}

std::uint8_t* CHeapArray::CopyBytes(const void* source, ULONG length)
{
    if (!source || length == 0)
        return nullptr;
    auto* copy = new std::uint8_t[length];
    std::memcpy(copy, source, length);
    m_byteCopies.push_back(copy);
    return copy;
}

char16_t* CHeapArray::CopyWideString(QStringView text, void* parent)
{
    const ULONG bytes = ULONG((text.size() + 1) * sizeof(char16_t));
    if (parent && m_owner && m_owner->CanLink()) {
        void* block = nullptr;
        if (m_owner->AllocateMore(bytes, parent, &block) == S_OK && block)
            return copyTerminated(text, static_cast<char16_t*>(block));
    }
    auto* copy = copyTerminated(text, new char16_t[text.size() + 1]);
    m_wideTexts.push_back(copy);
    return copy;
}

char* CHeapArray::CopyString(const char* text)
{
    const std::size_t length = text ? std::strlen(text) : 0;
    auto* copy = new char[length + 1]();
    if (length)
        std::memcpy(copy, text, length);
    m_narrowTexts.push_back(copy);
    return copy;
}

char* CHeapArray::ToAnsi(QStringView text)
{
    const QByteArray bytes = platform::toSystemCodePage(text);
    return CopyString(bytes.constData());
}

void CHeapArray::FreeAll()
{
    freeEach(m_wideTexts);
    freeEach(m_narrowTexts);
    freeEach(m_byteCopies);
    freeEach(m_numberArrays);
    if (m_owner && m_owner->CanFree()) {
        for (void* block : m_mapiBlocks)
            m_owner->FreeBuffer(block);
    }
    m_mapiBlocks.clear();
}

} // namespace mapi
