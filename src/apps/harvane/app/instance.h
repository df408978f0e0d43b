#pragma once

#include "platform/singleinstance.h"

#include <memory>

namespace harvane {

class QellApplication;

/// Makes this process the user's one launcher, or hands its command line to the running one.
/// Held from start-up until exit; once it is gone a new launcher can start as the first.
class QellMutex
{
public:
    QellMutex();
    ~QellMutex();

    /// True when this process is the first launcher and now serves later ones, whose command
    /// lines reach `QellApplication::handleParameters`. False when the command line was handed
    /// over, or when `exitRequested` is set and no launcher runs.
    bool initObjectOrSendParams(QellApplication* application, const QStringList& arguments);

    /// A second launcher's request: its arguments joined by blanks, in UTF-16.
    static QByteArray encodeParameters(const QStringList& arguments);
    /// At most the first 100 characters of a request.
    static QString decodeParameters(const QByteArray& request);

private:
    std::unique_ptr<platform::SingleInstance> m_instance;
};

/// The process's guard, from `main` until the exit action lets go of it.
extern QellMutex* applicationMutex;

} // namespace harvane
