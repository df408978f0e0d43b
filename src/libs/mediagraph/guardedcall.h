#pragma once

#include "mediagraph/status.h"

#include <exception>
#include <new>

namespace mediagraph {

/// Runs one step of a streaming thread, where an exception would end the whole program.
template<typename Step>
Status guardedCall(Step&& step)
{
    try {
        return step();
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    } catch (const std::exception&) {
        return kFailed;
    }
}

} // namespace mediagraph
