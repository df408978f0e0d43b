#pragma once

#include "syncmodel/results.h"

#include <cstdint>

namespace quenlo2 {

using syncmodel::HRESULT;

class CSynchHelper;

/// The main window as the automation objects drive it: the device it shows, its state, the
/// flags with which its Synchronise command starts a run, and its commands.
class IMainDialog
{
public:
    /// Bits of the state.
    static constexpr std::uint16_t STATE_CONFIGURING = 0x2;
    static constexpr std::uint16_t STATE_SYNCHRONISING = 0x4;
    /// Bits of the start flags: a run for an automation client, and one chosen by IMEI.
    static constexpr int kStartedByAutomation = 0x8;
    static constexpr int kStartedByImei = 0x10;

    virtual ~IMainDialog() = default;

    /// 0 when that device is current, E_PENDING while a change is under way or the connection
    /// is not ready, E_FAIL when it cannot be.
    virtual HRESULT SelectDevice(int id) = 0;
    /// Notes the device selected now; 0 on success.
    virtual int SaveDeviceSelection() = 0;
    /// Selects the noted device again when another is selected; 0 on success.
    virtual int RestoreDeviceSelection() = 0;
    virtual std::uint16_t GetState() const = 0;
    virtual int GetStartFlags() const = 0;
    virtual void SetStartFlags(int flags) = 0;
    /// The window of a client that owns the dialogs of the coming command.
    virtual void SetTaskId(int id) = 0;
    virtual void SetNewTask(int flag) = 0;
    virtual void HideMainWindow() = 0;
    virtual CSynchHelper* GetSynchHelper() = 0;
    /// Posts a command, as a click would.
    virtual void PostCommand(std::uint32_t id) = 0;
    /// Runs a command before it returns.
    virtual void RunCommand(std::uint32_t id) = 0;
    /// The reset command: makes the next run of the partnership a full one. 0 once that is saved;
    /// else why not, which the user has been told, or that a run or a configuration goes on.
    virtual HRESULT ResetPartnership() = 0;
    /// Starts a run when none goes on, else asks the running one to stop; before it returns.
    virtual void StartOrCancel() = 0;
    /// True once the program has begun to close.
    virtual bool IsClosing() const = 0;
};

} // namespace quenlo2
