/*
 * Reads a table of little-endian 32-bit words, the first of which counts the colours after it, and
 * then answers colours by index.
 */
#include "glimmet/folderdialog/colorloader.h"

#include "platform/resources/resourcemodule.h"

#include <QtEndian>

namespace glimmet {
namespace {

constexpr qsizetype kWordSize = 4;

std::uint32_t wordAt(const QByteArray& bytes, qsizetype index)
{
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + index * kWordSize);
}

} // namespace

bool CColorLoader::Load(ostrel::ModuleHandle module, std::uint32_t id)
{
    m_colors.clear();
    const std::optional<QByteArray> table =
        module ? module->data(platform::ResourceType::Table, id) : std::nullopt;
    if (!table || table->size() < kWordSize)
        return false;
    const std::uint32_t count = wordAt(*table, 0);
    // The division drops a trailing partial word and the 1 stands for the count itself: 14 bytes
    // hold three words, so a count of 2 passes and 3 is refused.
    if (count > std::uint32_t(table->size() / kWordSize - 1))
        return false;
    for (std::uint32_t index = 1; index <= count; ++index)
        m_colors.push_back(wordAt(*table, index));
    return true;
}

ostrel::COLORREF CColorLoader::GetColor(int index) const
{
    if (index < 0 || std::size_t(index) >= m_colors.size())
        return kNoColor;
    return m_colors[std::size_t(index)];
}

} // namespace glimmet
