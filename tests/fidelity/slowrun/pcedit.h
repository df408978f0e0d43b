#pragma once

// A PC user's change of a calendar entry, as the store's own application makes it, by edit.py.

#include "stores.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace slowrun {

/// A PC calendar store that edit.py changes.
struct PcCalendar
{
    roundtrip::Store store;
    const char* name;
    /// How edit.py names the store.
    const char* editor;
};

/// Every PC calendar store, for a test that runs with each.
extern const std::span<const PcCalendar> kPcCalendars;

/// The store's name, for the name of a test that runs with it.
std::string nameOf(const testing::TestParamInfo<PcCalendar>& info);

/// Runs edit.py with these arguments, the store's name as edit.py names it first, with the
/// stores' own tools on the PATH, which it uses to make a new entry; fails the running test where
/// the script fails.
void editAsThePcsUser(const QStringList& arguments);

} // namespace slowrun
