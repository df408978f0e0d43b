/*
 * Copies the control values out of the parameter set once, so later changes there do not reach an
 * existing request.
 */
#pragma once

#include "tamlin/parameters/parameterset.h"

namespace tamlin {

/// What "process.control" asks for.
struct ControlRequest
{
    explicit ControlRequest(ParameterSet& control)
        : stop(control.getInteger(KEY::stop) != 0)
        , pause(control.getInteger(KEY::pause) != 0)
        , play(control.getInteger(KEY::play) != 0)
        , seek(control.getInteger(KEY::seek))
    {}

    // 0 is a real seek, to the start; a negative value means none.
    bool hasSeek() const { return seek >= 0; }

    bool stop;
    bool pause;
    bool play;
    std::int32_t seek; ///< milliseconds
};

} // namespace tamlin
