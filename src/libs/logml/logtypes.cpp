#include "logml/logtypes.h"

#include <array>

namespace logml {
namespace {

constexpr std::array<const char*, 49> kTokenNames = {
    nullptr,   nullptr,  nullptr,       nullptr,      nullptr,
    "LogML",   "Header", "Body",        "Sum",        "Add",
    "Mod",     "Del",    "Con",         "Mat",        "Ovr",
    "Wrn",     "Dbg",    "Tmg",         "Inf",        "Ent",
    "Det",     "Title",  "PIM",         "Dev",        "vTime",
    "Type",    "Win",    "Prop",        "Val",        "Sol",
    "WrnUpd",  "WrnDev", "CompVer",     "CompName",   "CompPath",
    "Version", "FName",  "Session Log", "Timing Log", "Component Versions",
    nullptr,   "DbgXml", "Dbg",         "SortKey",    "Cfg",
    "Hex",     "FandF",  "DetXml",      "EncLogML",
};

} // namespace

const char* LogTokenName(std::uint8_t token)
{
    return token < kTokenNames.size() ? kTokenNames[token] : nullptr;
}

bool IsLogMarkerToken(std::uint8_t token)
{
    return token == kTokenPim || token == kTokenDev || token == kTokenDbgMarker
           || token == kTokenFandF;
}

} // namespace logml
