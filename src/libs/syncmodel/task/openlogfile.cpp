#include "syncmodel/task/openlogfile.h"

#include "syncmodel/task/configuration.h"

#include "platform/outwardactions.h"

#include <QFileInfo>
#include <QUrl>

#include <exception>

namespace syncmodel {
namespace {

/// What the desktop's opener answers for a file that is missing, and for one that it has no
/// program for.
constexpr std::int32_t kFileNotFound = 2;
constexpr std::int32_t kNoAssociation = 31;

} // namespace

std::int32_t OpenLogFile(const QString& path)
{
    try {
        if (!QFileInfo(path).isFile())
            return kFileNotFound;
        if (!platform::outwardActions().open(QUrl::fromLocalFile(path)))
            return kNoAssociation;
        return 0;
    } catch (const std::exception&) {
        return CConfiguration::kExceptionError;
    }
}

} // namespace syncmodel
