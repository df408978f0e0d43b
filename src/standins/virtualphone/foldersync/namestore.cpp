#include "virtualphone/foldersync/namestore.h"

#include <algorithm>

namespace virtualphone::foldersync {
namespace {

/// Units of a block, and so the largest place of a name in one: a reference holds the block in
/// its upper half and the place in its lower.
constexpr std::uint32_t kBlockUnits = 1u << 16;
/// A length of this or more takes two units, the first with its top bit set.
constexpr std::uint32_t kLongName = 0x8000;

std::uint32_t lengthUnits(qsizetype length)
{
    return length < kLongName ? 1 : 2;
}

} // namespace

NameStore::Ref NameStore::add(QStringView name)
{
    const auto length = std::uint32_t(name.size());
    const std::uint32_t needed = lengthUnits(name.size()) + length;
    if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < needed) {
        // A name longer than a block has one of its own, at its start.
        const std::uint32_t size = std::max(needed, kBlockUnits);
        m_blocks.push_back({std::make_unique<char16_t[]>(size), size, 0});
    }
    Block& block = m_blocks.back();
    const Ref ref = Ref(m_blocks.size() - 1) << 16 | block.used;
    char16_t* at = block.units.get() + block.used;
    if (length < kLongName) {
        *at++ = char16_t(length);
    } else {
        *at++ = char16_t(kLongName | (length >> 16));
        *at++ = char16_t(length & 0xFFFF);
    }
    std::copy(name.utf16(), name.utf16() + name.size(), at);
    block.used += needed;
    return ref;
}

QStringView NameStore::view(Ref name) const
{
    const Block& block = m_blocks[name >> 16];
    const char16_t* at = block.units.get() + (name & 0xFFFF);
    std::uint32_t length = *at++;
    if (length & kLongName)
        length = (length & ~kLongName) << 16 | *at++;
    return QStringView(at, qsizetype(length));
}

} // namespace virtualphone::foldersync
