#pragma once

#include <QString>

#include <cstdint>
#include <future>
#include <memory>

namespace installer {

/// The messages that the installer's threads post to its windows.
enum WindowMessageId : std::uint32_t {
    IWM_REPAIR_DONE = 1324,
    IWM_REPAIR_FAILED = 1325,
    IWM_IGNORED = 1327,
    IWM_MSI_MESSAGE = 1329,
    IWM_INSTALL_DONE = 1330,
    IWM_INSTALL_FAILED = 1331,
    IWM_UNINSTALL_DONE = 1332,
    IWM_UNINSTALL_FAILED = 1333,
    IWM_UNPACK_DONE = 1334,
    IWM_UNPACK_FAILED = 1335,
    IWM_PROGRESS_START = 1344,
    IWM_PROGRESS_ADVANCE = 1345,
    IWM_PROGRESS_EXTEND = 1346,
    IWM_CACHE_CLEANED = 1374,
    IWM_RESOURCES_COPIED = 1424,
    IWM_RESOURCES_COPY_FAILED = 1425,
    IWM_REBOOT_NEEDED = 1426,
    IWM_EXE_DONE = 1427,
    IWM_EXE_STILL_RUNNING = 1428,
    IWM_PACKAGE_RESOURCES_COPIED = 1429,
    IWM_PACKAGE_RESOURCES_COPY_FAILED = 1430,
    /// Programs of the product being removed run: the request asks whether to end them.
    IWM_PROGRAMS_RUNNING = 1431,
    IWM_WEBCHECK_RESULT = 1524,
    IWM_DOWNLOAD_PROGRESS = 1525,
    IWM_DOWNLOAD_TIMELEFT = 1526,
    IWM_DOWNLOAD_DONE = 1527,
    IWM_DOWNLOAD_CANCELLED = 1528,
    IWM_DOWNLOAD_FAILED = 1529,
    IWM_WEBUPDATE_READY = 1530,
};

/// A question of the installer layer during an action, which the main window answers. The worker
/// waits for the answer up to 15 minutes.
struct MsiMessageRequest
{
    /// The number after "1: ID", 0 when no digit follows, -1 without that prefix.
    int textId = -1;
    QString text;
    /// The buttons and icon, as the alert dialog takes them.
    int style = 0;
    std::promise<int> result;
};

struct UpdateRecord;

/// Remaining time of a download.
struct TimeLeft
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

/// One posted message. Texts and records travel in it by value, so that no one frees them.
struct WindowMessage
{
    std::uint32_t id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    /// A package title, a package name or a path.
    QString text;
    std::shared_ptr<MsiMessageRequest> request;
    std::shared_ptr<UpdateRecord> update;
    TimeLeft timeLeft;
};

/// Receives posted messages: queues them for its own thread. Safe to call from any thread.
class IMessageTarget
{
public:
    virtual ~IMessageTarget() = default;
    virtual void PostMessage(WindowMessage message) = 0;
};

} // namespace installer
