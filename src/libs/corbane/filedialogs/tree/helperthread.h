#pragma once

#include <QThread>

#include <functional>
#include <stop_token>

/// Runs one function, which it can ask to stop.
class CHelperThread : public QThread
{
public:
    using Work = std::function<void(std::stop_token)>;

    explicit CHelperThread(Work work)
        : m_work(std::move(work))
    {}

    void stop() { m_stop.request_stop(); }

private:
    void run() override { m_work(m_stop.get_token()); }

    Work m_work;
    std::stop_source m_stop;
};
