#pragma once

#include "syncmodel/timing/debugtimer.h"

#include "platform/export.h"

#include <QString>

namespace syncmodel {

/// Times the scope it lives in.
class KAVREL_EXPORT CFunctionTimer
{
public:
    /// Enters the step when both names are given.
    CFunctionTimer(CDebugTimer& timer, const QString& component, const QString& function);
    ~CFunctionTimer();

    CFunctionTimer(const CFunctionTimer&) = delete;
    CFunctionTimer& operator=(const CFunctionTimer&) = delete;

    /// Leaves the step once; later calls and the destructor do nothing more.
    void Stop();

private:
    CDebugTimer* m_timer;
    QString m_component;
    QString m_function;
};

} // namespace syncmodel
