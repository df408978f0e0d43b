#pragma once

#include "ostrel/imaging/bitmaputil.h"

#include "platform/registry.h"
#include "platform/resources/dialogtemplate.h"

#include <QString>

#include <optional>

namespace ostrel {

/// Whether a language runs right to left, and dialog templates laid out for it.
class KAVREL_EXPORT CRTLHelper
{
public:
    static constexpr std::uint32_t kLayoutRtl = 0x400000;

    explicit CRTLHelper(QStringView language = {})
        : m_isRtl(IsRTL(language))
    {}
    virtual ~CRTLHelper() = default;

    /// 1 for "ara" and "heb" in any letter case.
    static int IsRTL(QStringView language);
    /// The module's dialog, with the right-to-left layout in its extended style when `flip` is
    /// set. It lives as long as the module; null when there is none.
    static const platform::DialogTemplate* FlipDialog(ModuleHandle module, std::uint32_t id,
                                                      int flip);
    /// A language code read from the registry; none when it is missing or too long.
    static std::optional<QString> GetLangID(const platform::Registry& root, const QString& key,
                                            const QString& value);
    /// 1: the toolkit lays out and shapes right-to-left text on every system.
    static int IsMidEastEnabled() { return 1; }

    void Initialize(QStringView language) { m_isRtl = IsRTL(language); }
    int IsRTL() const { return m_isRtl; }
    const platform::DialogTemplate* FlipDialog(ModuleHandle module, std::uint32_t id) const
    {
        return FlipDialog(module, id & 0xFFFF, m_isRtl);
    }

private:
    int m_isRtl = 0;
};

} // namespace ostrel
