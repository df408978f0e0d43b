#pragma once

#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace virtualphone::foldersync {

/// The names of a run's paths, each in just its characters, in blocks that never move: a name
/// costs its UTF-16 units and one unit of length, not an allocation of its own.
class NameStore
{
public:
    using Ref = std::uint32_t;
    static constexpr Ref kNone = ~Ref(0);

    NameStore() = default;
    Q_DISABLE_COPY_MOVE(NameStore)

    Ref add(QStringView name);
    /// Valid while the store lives.
    QStringView view(Ref name) const;

private:
    struct Block
    {
        std::unique_ptr<char16_t[]> units;
        std::uint32_t size = 0;
        std::uint32_t used = 0;
    };

    std::vector<Block> m_blocks;
};

} // namespace virtualphone::foldersync
