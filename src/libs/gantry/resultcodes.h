#pragma once

namespace gantry {

/// Results of the codec. Success is 0 or a count; writing a file may also answer an `errno` value.
constexpr int kOk = 0;
constexpr int kMissingArgument = -1;
constexpr int kEmptyFile = -2;
constexpr int kCannotReadOrCreateFile = -3;
constexpr int kCannotOpenFile = -4;
constexpr int kFileNotWritable = -6;
constexpr int kBadBodyEntry = -11;
constexpr int kPartNotStored = -12;
constexpr int kBadHeader = -20;
constexpr int kHeaderNotWritten = -21;

} // namespace gantry
