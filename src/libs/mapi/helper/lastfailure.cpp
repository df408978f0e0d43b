#include "lastfailure.h"

#include "guarded.h"

namespace mapi {

namespace {

QString textOf(const char16_t* words)
{
    return words ? QString::fromUtf16(words) : QString();
}

} // namespace

std::optional<MapiFailure> lastFailureOf(IMAPIProp& object, HRESULT result,
                                         const std::function<void(void*)>& freeBuffer)
{
    MAPIERROR* error = nullptr;
    const HRESULT asked =
        guarded([&] { return object.GetLastError(result, MAPI_UNICODE, &error); });
    if (asked != S_OK || !error)
        return std::nullopt;
    MapiFailure failure{textOf(error->lpszComponent), textOf(error->lpszError)};
    freeBuffer(error);
    if (failure.why.isEmpty())
        return std::nullopt;
    return failure;
}

} // namespace mapi
