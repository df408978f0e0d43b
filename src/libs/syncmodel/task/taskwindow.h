#pragma once

#include "platform/export.h"
#include "platform/messages/messagereceiver.h"
#include "platform/messages/windowhandle.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

namespace platform {
class MessageEvent;
}

namespace syncmodel {

class CEnvironmentControl;

/// The hidden window of one sync task, which the sync control server and the file-and-folder
/// control share: the task runs on the window's thread, driven by the messages it posts itself,
/// and the parent window follows it through copies of the finished and close-down messages.
///
/// The end of a task is always the same: the finished message goes to the parent, the window
/// posts itself the close-down message, which goes to the parent too, and then the profile's
/// last-synchronised date is stamped. Each of the two carries the task's result in lParam.
class KAVREL_EXPORT CTaskWindow : public QObject
{
public:
    explicit CTaskWindow(CEnvironmentControl& environment);
    ~CTaskWindow() override;

    /// Gives the window its handle: a child of `parent` when one is given, else top-level.
    void CreateTaskWindow(platform::WindowHandle parent, const QString& className,
                          const QString& title);
    void DestroyTaskWindow();
    platform::WindowHandle GetSafeHwnd() const;
    void ClearParentWindow() { m_parent = {}; }

    /// Sends or posts the message to the parent window: 0, or 1 when there is none.
    std::int32_t ForwardToParent(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam,
                                 bool send);
    /// False when the window has no handle.
    bool PostToSelf(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);

    /// Stamps the current time in UTC as the profile's last-synchronised date, through the
    /// synchronizer. A missing file is left missing: E_INVALIDARG, and nothing is created.
    std::int32_t StampLastSynchronised(const QString& taskPath);

protected:
    /// A window message of this window, on its thread.
    virtual std::int64_t OnMessage(const platform::MessageEvent& message) = 0;

    /// The finished message: forwards it and posts the close-down message with the same lParam.
    void FinishTask(std::uint64_t wParam, std::int64_t lParam);
    /// The close-down message: forwards it, then stamps the profile when lParam, the result of
    /// the task, tells of success.
    void CloseDownTask(std::uint64_t wParam, std::int64_t lParam, const QString& taskPath);

    CEnvironmentControl& environment() const { return m_environment; }

    bool event(QEvent* event) override;

private:
    CEnvironmentControl& m_environment;
    platform::WindowHandle m_parent;
    std::unique_ptr<platform::MessageReceiver> m_receiver;
};

} // namespace syncmodel
