#pragma once

#include "sync/fenlow/run/folderrun.h"
#include "syncmodel/task/taskwindow.h"

#include "syncapi/progress3.h"

#include "platform/component.h"

#include <QString>

#include <cstdint>
#include <memory>

class QThread;

namespace fenlow {

class CHostDriver;

/// The hidden window of one task ("Task Control Window"), on the thread that called
/// `BeginTask`. Its start message starts the worker that runs the folder synchronisation; the
/// worker's finished message goes on to the parent, then the close-down message, and the
/// profile is stamped.
class CFenlowImpl : public syncmodel::CTaskWindow
{
public:
    CFenlowImpl();
    ~CFenlowImpl() override;

    /// Always 0: makes the window and tells the host its handle.
    std::int32_t CreateTaskWindow(std::int32_t parentWindow, const QString& taskPath,
                                  CHostDriver* host);
    /// Attaches the sink and posts the start message: 0.
    std::int32_t StartTask(std::int32_t taskId, IProgress3* progressSink);
    /// Lets go of the task; a worker that still runs ends first, while this thread goes on
    /// serving its calls.
    void Reset();

protected:
    std::int64_t OnMessage(const platform::MessageEvent& message) override;

private:
    void AttachProgress(IProgress3* progressSink);
    void DetachProgress();
    void OnStartTask();
    void OnTaskFinished(std::uint64_t wParam, std::int64_t lParam);
    void OnUpdateSetup(std::uint64_t wParam, std::int64_t lParam);
    void JoinWorker();
    /// The worker: one folder synchronisation, then the finished message to the task window.
    static void SynchroniseThread(FolderRunContext context, platform::WindowHandle window);

    QString m_taskPath;
    /// The sink as the worker reaches it: its calls run on this thread.
    platform::ComponentPtr<IProgress3> m_marshalledSink;
    IProgress3* m_sink = nullptr;
    CHostDriver* m_host = nullptr;
    std::unique_ptr<QThread> m_worker;
};

} // namespace fenlow
