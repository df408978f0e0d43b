#pragma once

/// Marks what a library offers to others; everything else is hidden.
#define KAVREL_EXPORT __attribute__((visibility("default")))
