#pragma once

// The task control of the sync family: the sync application starts one synchronisation of one
// profile through it and follows the task by the messages that reach its window. The sync control
// server's "Synch.Control" and the file-and-folder control share this interface.

#include "syncapi/deviceconnection.h"
#include "syncapi/progress3.h"

#include "platform/component.h"

#include <QString>

#include <cstdint>

inline constexpr const char16_t* kTaskControlProgId = u"%COMPANY%.%PRODUCT%.Synch.Control";
inline constexpr const char16_t* kTaskControlClassId =
    u"{B6A348DD-%VARIANT%-4bbd-837A-BC5CBE781C5E}";

/// The messages of a task window. The parent window gets copies of the finished and close-down
/// messages, each with the task's result in lParam, in that order.
enum TaskMessage : std::uint32_t {
    /// wParam 1: start the task, lParam the user-started flag; wParam 0: the phone's session is
    /// ready for the synchronizer.
    kTaskStartMessage = 0x403,
    kTaskFinishedMessage = 0x405,
    kTaskCloseDownMessage = 0x40B,
    /// From the transport: wParam 10 a connection error, 11 a status; lParam the code.
    kTransportNotifyMessage = 0x2408,
};

/// The start message's wParam values.
inline constexpr std::uint64_t kStartTask = 1;
inline constexpr std::uint64_t kStartSynchronizer = 0;

class ITaskControl : public platform::IComponent
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{82B4DD11-D1EF-49E1-8EAA-27B8731E4110}");

    /// Starts the task and returns at once: 0, or a failure when the task window could not be
    /// started. `parentWindow` is a window handle's value (0 for none); `userStarted` is 0 when
    /// the phone started the sync; `mode` is not used. Neither the sink nor the transport gains a
    /// reference: the caller keeps both alive until the close-down message has arrived.
    virtual std::int32_t BeginTask(std::int32_t parentWindow, const QString& taskPath,
                                   std::int32_t userStarted, std::int16_t mode,
                                   IProgress3* progressSink, IDeviceConnection* transport) = 0;

protected:
    ~ITaskControl() = default;
};
