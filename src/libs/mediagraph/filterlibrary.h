#pragma once

#include "mediagraph/basefilter.h"
#include "mediagraph/interfaces.h"
#include "mediagraph/movietoolbox.h"

// The stock filters are installed apart from this library, and loaded when the first is wanted.

namespace mediagraph {

/// What the library of stock filters offers. It stays loaded until the process ends.
class IFilterLibrary : public platform::IComponent
{
public:
    static constexpr Guid kInterfaceId = Guid::of("{8C1F5A52-6B3E-4D27-9A51-2E7D0C94B610}");

    virtual Status createFilter(const Guid& classId, FilterPtr& filter) = 0;
    virtual IMovieToolbox& movieToolbox() = 0;
};

/// kClassNotRegistered for an unknown class, or when no stock filters are installed.
KAVREL_EXPORT Status createFilter(const Guid& classId, FilterPtr& filter);

/// The general file source with `file` loaded. Its pins describe the streams without a graph.
KAVREL_EXPORT Status loadFileSource(const std::filesystem::path& file, FilterPtr& source,
                                    const CancelCheck& isCancelled = {});

/// Null when it is not installed.
KAVREL_EXPORT IMovieToolbox* loadMovieToolbox();

} // namespace mediagraph
