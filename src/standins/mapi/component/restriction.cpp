#include "restriction.h"

#include "propvalues.h"

namespace mapistandin {

namespace {

using namespace mapi;

/// -1, 0 or 1 as the stored property compares with the value; none when they do not compare.
std::optional<int> compare(const Property& stored, const Property& wanted)
{
    if (stored.type != wanted.type)
        return std::nullopt;
    auto order = [](const auto& a, const auto& b) { return a < b ? -1 : (b < a ? 1 : 0); };
    switch (stored.type) {
    case PT_I2:
        return order(std::get<std::int16_t>(stored.value), std::get<std::int16_t>(wanted.value));
    case PT_LONG:
        return order(std::get<std::int32_t>(stored.value), std::get<std::int32_t>(wanted.value));
    case PT_BOOLEAN:
        return order(std::get<bool>(stored.value), std::get<bool>(wanted.value));
    case PT_DOUBLE:
        return order(std::get<double>(stored.value), std::get<double>(wanted.value));
    case PT_I8:
        return order(std::get<std::int64_t>(stored.value), std::get<std::int64_t>(wanted.value));
    case PT_SYSTIME:
        return order(std::get<mapistore::FileTime>(stored.value).ticks,
                     std::get<mapistore::FileTime>(wanted.value).ticks);
    case PT_UNICODE:
        return order(std::get<QString>(stored.value), std::get<QString>(wanted.value));
    case PT_BINARY:
        return order(std::get<QByteArray>(stored.value), std::get<QByteArray>(wanted.value));
    }
    return std::nullopt;
}

bool relationHolds(ULONG relop, int order)
{
    switch (relop) {
    case RELOP_LT:
        return order < 0;
    case RELOP_LE:
        return order <= 0;
    case RELOP_GT:
        return order > 0;
    case RELOP_GE:
        return order >= 0;
    case RELOP_EQ:
        return order == 0;
    case RELOP_NE:
        return order != 0;
    }
    return false;
}

bool propertyMatches(const SPropertyRestriction& restriction, const mapistore::PropertyBag& row)
{
    const Property* stored = row.find(PROP_ID(restriction.ulPropTag));
    HRESULT problem = S_OK;
    const std::optional<Property> wanted =
        restriction.lpProp ? propertyOf(*restriction.lpProp, problem) : std::nullopt;
    if (!stored || !wanted)
        return false;
    const std::optional<int> order = compare(*stored, *wanted);
    return order && relationHolds(restriction.relop, *order);
}

bool contentMatches(const SContentRestriction& restriction, const mapistore::PropertyBag& row)
{
    const Property* stored = row.find(PROP_ID(restriction.ulPropTag));
    const std::optional<QString> wanted =
        restriction.lpProp ? textOf(*restriction.lpProp) : std::nullopt;
    if (!stored || stored->type != PT_UNICODE || !wanted)
        return false;
    const QString& text = std::get<QString>(stored->value);
    const Qt::CaseSensitivity sensitivity =
        restriction.ulFuzzyLevel & FL_IGNORECASE ? Qt::CaseInsensitive : Qt::CaseSensitive;
    switch (restriction.ulFuzzyLevel & 0xFFFF) {
    case FL_SUBSTRING:
        return text.contains(*wanted, sensitivity);
    case FL_PREFIX:
        return text.startsWith(*wanted, sensitivity);
    default:
        return text.compare(*wanted, sensitivity) == 0;
    }
}

} // namespace

HRESULT checkRestriction(const SRestriction* restriction, int depth)
{
    if (!restriction)
        return S_OK;
    if (depth > kMaxRestrictionDepth)
        return MAPI_E_TOO_COMPLEX;
    switch (restriction->rt) {
    case RES_AND:
    case RES_OR:
        for (ULONG index = 0; index < restriction->res.resAnd.cRes; ++index) {
            const HRESULT inner =
                checkRestriction(restriction->res.resAnd.lpRes + index, depth + 1);
            if (inner != S_OK)
                return inner;
        }
        return restriction->res.resAnd.cRes && !restriction->res.resAnd.lpRes ? E_INVALIDARG : S_OK;
    case RES_NOT:
        return restriction->res.resNot.lpRes
                   ? checkRestriction(restriction->res.resNot.lpRes, depth + 1)
                   : E_INVALIDARG;
    case RES_CONTENT:
        return restriction->res.resContent.lpProp ? S_OK : E_INVALIDARG;
    case RES_PROPERTY:
        return restriction->res.resProperty.lpProp ? S_OK : E_INVALIDARG;
    case RES_EXIST:
        return S_OK;
    }
    return MAPI_E_TOO_COMPLEX;
}

bool matches(const SRestriction& restriction, const mapistore::PropertyBag& row)
{
    switch (restriction.rt) {
    case RES_AND:
        for (ULONG index = 0; index < restriction.res.resAnd.cRes; ++index) {
            if (!matches(restriction.res.resAnd.lpRes[index], row))
                return false;
        }
        return true;
    case RES_OR:
        for (ULONG index = 0; index < restriction.res.resOr.cRes; ++index) {
            if (matches(restriction.res.resOr.lpRes[index], row))
                return true;
        }
        return false;
    case RES_NOT:
        return !matches(*restriction.res.resNot.lpRes, row);
    case RES_CONTENT:
        return contentMatches(restriction.res.resContent, row);
    case RES_PROPERTY:
        return propertyMatches(restriction.res.resProperty, row);
    case RES_EXIST:
        return row.contains(PROP_ID(restriction.res.resExist.ulPropTag));
    }
    return false;
}

} // namespace mapistandin
