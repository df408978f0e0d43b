#include "platform/resources/elfsection.h"

#include <QFile>

#include <elf.h>

#include <cstring>

namespace platform {
namespace {

/// Larger sections are refused: no module of the suite comes near.
constexpr std::uint64_t kLargestSection = std::uint64_t(1) << 30;

/// Whether [offset, offset + size) lies within `length` bytes, without overflowing.
bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t length)
{
    return offset <= length && size <= length - offset;
}

template<typename Record>
std::optional<Record> recordAt(QByteArrayView file, std::uint64_t offset)
{
    if (!fits(offset, sizeof(Record), std::uint64_t(file.size())))
        return std::nullopt;
    Record record;
    std::memcpy(&record, file.data() + offset, sizeof record);
    return record;
}

bool isElf64LittleEndian(const Elf64_Ehdr& header)
{
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0
           && header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB
           && header.e_shentsize == sizeof(Elf64_Shdr);
}

std::optional<Elf64_Shdr> sectionHeader(QByteArrayView file, const Elf64_Ehdr& header,
                                        std::uint64_t index)
{
    return recordAt<Elf64_Shdr>(file, header.e_shoff + index * sizeof(Elf64_Shdr));
}

/// The name at `offset` of the section names' table, or none when it runs past the table.
std::optional<QByteArrayView> sectionName(QByteArrayView file, const Elf64_Shdr& names,
                                          std::uint64_t offset)
{
    if (names.sh_type != SHT_STRTAB || !fits(names.sh_offset, names.sh_size, file.size())
        || offset >= names.sh_size)
        return std::nullopt;
    const QByteArrayView table = file.sliced(qsizetype(names.sh_offset), qsizetype(names.sh_size));
    const qsizetype end = table.indexOf('\0', qsizetype(offset));
    if (end < 0)
        return std::nullopt;
    return table.sliced(qsizetype(offset), end - qsizetype(offset));
}

} // namespace

std::optional<QByteArray> elfSection(QByteArrayView file, const char* name)
{
    const std::optional<Elf64_Ehdr> header = recordAt<Elf64_Ehdr>(file, 0);
    if (!header || !isElf64LittleEndian(*header) || header->e_shoff == 0
        || header->e_shnum >= SHN_LORESERVE)
        return std::nullopt;
    const std::optional<Elf64_Shdr> names = sectionHeader(file, *header, header->e_shstrndx);
    if (!names)
        return std::nullopt;
    for (std::uint64_t index = 0; index < header->e_shnum; ++index) {
        const std::optional<Elf64_Shdr> section = sectionHeader(file, *header, index);
        if (!section)
            return std::nullopt;
        if (sectionName(file, *names, section->sh_name) != QByteArrayView(name))
            continue;
        if (section->sh_type == SHT_NOBITS || section->sh_size > kLargestSection
            || !fits(section->sh_offset, section->sh_size, file.size()))
            return std::nullopt;
        return file.sliced(qsizetype(section->sh_offset), qsizetype(section->sh_size))
            .toByteArray();
    }
    return std::nullopt;
}

std::optional<QByteArray> readElfSection(const QString& path, const char* name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Mapped, not read: a large program costs no more than a small one.
    const uchar* mapped = file.map(0, file.size());
    if (!mapped)
        return std::nullopt;
    std::optional<QByteArray> section = elfSection(QByteArrayView(mapped, file.size()), name);
    file.unmap(const_cast<uchar*>(mapped));
    return section;
}

} // namespace platform
