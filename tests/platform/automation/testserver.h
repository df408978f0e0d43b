#pragma once

// The class that platform_automationpeer serves, and its members.

#include "platform/guid.h"

#include <QString>

inline constexpr auto kTestServerClass =
    platform::Guid::of("{3C8F1E52-9B47-4A06-8D21-6E5A0B7C4F93}");
inline const QString kTestServerProgId = QStringLiteral("Kavrel.Test.Automation");
/// A second class of the same server, whose objects are the same.
inline constexpr auto kSecondTestServerClass =
    platform::Guid::of("{3C8F1E55-9B47-4A06-8D21-6E5A0B7C4F93}");
inline const QString kSecondTestServerProgId = QStringLiteral("Kavrel.Test.Automation.Second");

enum TestMember : std::int32_t {
    /// (a, b) → a + b
    Add = 1,
    /// (text*, number*): reverses the text, negates the number
    Swap,
    ProcessId,
    /// (sink, count): calls the sink's member 1 with (index, "from the server") `count` times
    /// and answers the sum of what it answered
    CallBack,
    /// The objects of this class that live in the server
    LiveObjects,
    Throw,
    /// (event name): sets "<name>.waiting", then waits pumping, for a minute at most, until the
    /// named event is set
    WaitFor,
    /// (object): keeps it
    Keep,
    /// (member): calls the kept object, without arguments
    CallKept,
    /// → a new object of the class
    NewObject,
    /// (value) → the same value
    Echo,
    /// Ends the server at once, in the middle of the call
    Die,
};
