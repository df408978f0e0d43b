#pragma once

#include "ostrel/imaging/bitmaputil.h"

#include <cstdint>
#include <vector>

namespace glimmet {

/// A colour table of a resource module: a 32-bit count followed by that many colours.
class CColorLoader
{
public:
    /// What GetColor answers for an index outside the table, or when no table is loaded.
    static constexpr ostrel::COLORREF kNoColor = 0xFF000000;

    /// Reads table `id` of `module`; false, with nothing loaded, when the module has no such
    /// table or its count promises more colours than it holds.
    bool Load(ostrel::ModuleHandle module, std::uint32_t id);

    ostrel::COLORREF GetColor(int index) const;

private:
    std::vector<ostrel::COLORREF> m_colors;
};

} // namespace glimmet
