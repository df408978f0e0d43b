/*
 * Keeps one flag for the whole program; relaxed access makes the flag itself race-free but orders
 * no other data.
 */
#include "rostik/model/contact/nameorder.h"

#include <atomic>

namespace {

std::atomic<bool> firstFirst = true;

} // namespace

bool firstNameFirst()
{
    return firstFirst.load(std::memory_order_relaxed);
}

void setFirstNameFirst(bool value)
{
    firstFirst.store(value, std::memory_order_relaxed);
}
