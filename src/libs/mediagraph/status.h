#pragma once

#include <cstdint>

namespace mediagraph {

/// The outcome of a graph operation. Negative values are failures.
using Status = std::int32_t;

constexpr Status kOk = 0;
/// Success without effect: nothing to do, no more data, or no more data wanted.
constexpr Status kFalse = 1;

constexpr Status kNotImplemented = Status(0x80004001);
constexpr Status kNoInterface = Status(0x80004002);
constexpr Status kNullPointer = Status(0x80004003);
constexpr Status kAborted = Status(0x80004004);
constexpr Status kFailed = Status(0x80004005);
constexpr Status kUnexpected = Status(0x8000FFFF);
constexpr Status kClassNotRegistered = Status(0x80040154);
constexpr Status kOutOfMemory = Status(0x8007000E);
constexpr Status kInvalidArgument = Status(0x80070057);

constexpr Status kInvalidMediaType = Status(0x80040200);
constexpr Status kAlreadyConnected = Status(0x80040204);
constexpr Status kNoAcceptableTypes = Status(0x80040207);
constexpr Status kNotConnected = Status(0x80040209);
constexpr Status kBufferOverflow = Status(0x8004020D);
constexpr Status kBadAlignment = Status(0x8004020E);
constexpr Status kAlreadyCommitted = Status(0x8004020F);
constexpr Status kBuffersOutstanding = Status(0x80040210);
constexpr Status kNotCommitted = Status(0x80040211);
constexpr Status kNotFound = Status(0x80040216);
constexpr Status kNotStopped = Status(0x80040224);
constexpr Status kTypeNotAccepted = Status(0x8004022A);
constexpr Status kTimedOut = Status(0x8004022E);
constexpr Status kInvalidFileFormat = Status(0x8004022F);
constexpr Status kUnknownFileType = Status(0x80040240);
constexpr Status kCannotLoadSourceFilter = Status(0x80040241);
constexpr Status kNoAudioHardware = Status(0x80040256);
constexpr Status kDiskFull = Status(0x80070070);

constexpr bool failed(Status status)
{
    return status < 0;
}

/// A time or a duration in units of 100 ns.
using Time = std::int64_t;

constexpr Time kMillisecond = 10'000;
constexpr Time kSecond = 1000 * kMillisecond;

} // namespace mediagraph
