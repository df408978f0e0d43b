/*
 * Creates stock filters through the shared filter library, turning a missing library into a status
 * or a null pointer and exceptions into a status.
 */
#include "mediagraph/filterlibrary.h"

#include "mediagraph/guardedcall.h"
#include "mediagraph/sharedcomponent.h"

namespace mediagraph {

Status createFilter(const Guid& classId, FilterPtr& filter)
{
    auto* library = sharedComponent<IFilterLibrary>(classes::kFilterLibrary);
    if (!library)
        return kClassNotRegistered;
    return guardedCall([&] { return library->createFilter(classId, filter); });
}

Status loadFileSource(const std::filesystem::path& file, FilterPtr& source,
                      const CancelCheck& isCancelled)
{
    FilterPtr created;
    // Every failure to create the filter, whatever its cause, is reported as this one code.
    if (failed(createFilter(classes::kFileSource, created)))
        return kCannotLoadSourceFilter;

    // The cast is to a reference, so a filter without the interface throws std::bad_cast, which
    // guardedCall turns into kFailed.
    const Status status = guardedCall(
        [&] { return dynamic_cast<IFileSourceFilter&>(*created).Load(file, isCancelled); });
    if (status == kOk)
        source = std::move(created);
    return status;
}

IMovieToolbox* loadMovieToolbox()
{
    auto* library = sharedComponent<IFilterLibrary>(classes::kFilterLibrary);
    return library ? &library->movieToolbox() : nullptr;
}

} // namespace mediagraph
