#include "quenlo2/run/configuration.h"

#include "platform/resolver.h"

#include <QFileInfo>
#include <QProcess>

namespace quenlo2 {

namespace {

constexpr int kViewerStarted = 33;
constexpr int kFileNotFound = 2;

} // namespace

CConfiguration::CConfiguration(QString settingsFilePath)
    : m_settingsFilePath(std::move(settingsFilePath))
{}

int CConfiguration::ShowLog()
{
    const QString viewer = platform::findProgram(u"QuenloLV"_qs);
    if (viewer.isEmpty() || !QFileInfo::exists(LogFilePath()))
        return kFileNotFound;
    return QProcess::startDetached(viewer, {LogFilePath()}) ? kViewerStarted : 0;
}

} // namespace quenlo2
