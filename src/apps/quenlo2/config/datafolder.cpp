/*
 * Works out the folder for a phone's synchronisation data and creates it. The administrator's
 * location goes before a company folder in the user's application data, and the serial number,
 * made into a file name, is the last part. A failure gives an empty path and an error number.
 */
#include "quenlo2/admin/adminsettings.h"
#include "quenlo2/config/configstrings.h"
#include "quenlo2/config/kavrelconfig.h"
#include "quenlo2/environment/environment.h"

#include "platform/filenames.h"
#include "platform/folders.h"
#include "platform/resources/formatmessage.h"
#include "platform/resources/resourcemodule.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/text/paths.h"

#include <QDir>
#include <QRegularExpression>

#include <cerrno>

namespace quenlo2 {

namespace {

void tellFolderNotFound(const QString& base)
{
    QString text = LoadConfigString(kStringDataFolderNotFound);
    if (text.isEmpty())
        text = LoadConfigString(kStringFolderNotMade);
    // With neither string in the language library no box is shown, rather than an empty one.
    if (text.isEmpty())
        return;
    GetEnvironmentControl().DoMessageBox(platform::formatMessage(text, base), kIconWarning, 0);
}

} // namespace

QString LoadConfigString(std::uint32_t id)
{
    const platform::ResourceModule* language = GetEnvironmentControl().LoadLanguageResources();
    return language ? language->string(id).value_or(QString()) : QString();
}

/// A serial number names one folder below the data folder: separators, dots and control
/// characters cannot lead out of it.
QString CKavrelConfig::DataFolderFor(const QString& serialNumber, std::int32_t& error)
{
    const QString device = platform::safeFileName(serialNumber);
    const QString location = CAdminSettings().GetSynchDataLocation();
    QString base = platform::knownFolder(platform::Folder::AppData);
    QString relative;
    if (location.isEmpty()) {
        relative =
            GetEnvironmentControl().GetCompanyName(u"%s/Quenlo/SynchData"_qs) + u'/' + device;
    } else {
        // The administrator's folder; one that is not absolute lies in the data folder.
        if (QDir::isAbsolutePath(location))
            base = QDir::rootPath();
        // The path must be relative to `base`, hence the leading slashes go: `/srv//sync/` with
        // device `123` becomes `srv/sync/123` below the root.
        relative = QDir::cleanPath(location).remove(QRegularExpression(u"^/+"_qs)) + u'/' + device;
    }
    error = syncmodel::CreateDirectoryPath(base, relative);
    if (error != 0) {
        // Only a missing folder is told to the user here; other errors reach just the caller,
        // through `error`.
        if (error == ENOENT)
            tellFolderNotFound(base);
        return {};
    }
    return QDir(base).filePath(relative);
}

} // namespace quenlo2
