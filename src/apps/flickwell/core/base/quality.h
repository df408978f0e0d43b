#pragma once

namespace flickwell {

/// How good a conversion is. The numbers are stored; one that is none of these counts as low.
enum Quality : int { QualityLow = 0, QualityMedium = 1, QualityHigh = 2 };

} // namespace flickwell
