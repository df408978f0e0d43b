#pragma once

// The element names of the SyncML, MetInf and DevInf code pages.

#include <QString>

#include <cstdint>
#include <span>

namespace syncml::codepages {

enum class Read { ByContentBit, AlwaysEmpty };
enum class Written { WithContent, Empty, NotWritten };

struct Element
{
    std::uint8_t token;
    const char16_t* name;
    Read read;
    Written written;
};

/// The page's elements, or an empty span for an unknown page (−1 is the SyncML page).
std::span<const Element> page(std::int32_t codePage);
bool isKnownPage(std::int32_t codePage);
/// The element of the token, or null.
const Element* byToken(std::int32_t codePage, std::uint8_t token);
/// The element of the name (case-sensitive), or null.
const Element* byName(std::int32_t codePage, const QString& name);

/// The public identifiers: numeric, text, and the code page each selects.
struct PublicId
{
    std::uint32_t number;
    const char* text;
    std::int32_t codePage;
};
std::span<const PublicId> publicIds();

} // namespace syncml::codepages
