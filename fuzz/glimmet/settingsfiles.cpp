// The settings store: the bytes as the general file and as a phone's file, every value read.

#include "glimmet/record/wizardsettingshandler.h"
#include "glimmet/settings/xmlsettingshandler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

const QString kManufacturer = u"Kavrel"_qs;
const QString kSerial = u"350000000000001"_qs;

/// A root of its own, so that the files land in a folder that is thrown away.
const QString& baseFolder()
{
    static QTemporaryDir root;
    static const QString folder = [] {
        qputenv("KAVREL_ROOT", QFile::encodeName(root.path()));
        glimmet::CXMLSettingsHandler store(kManufacturer);
        QDir().mkpath(store.GetBaseFolder() + kSerial);
        return store.GetBaseFolder();
    }();
    return folder;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    write(baseFolder() + u"Settings.xml"_qs, bytes);
    write(baseFolder() + kSerial + u"/Settings.xml"_qs, bytes);

    glimmet::CXMLSettingsHandler store(kManufacturer);
    store.InitGeneral();
    store.LoadGeneral();
    int x = 0;
    int y = 0;
    store.GetWindowPosition(x, y);
    QString previous;
    store.GetPreviousPhone(previous);
    store.GetHideWelcome();

    glimmet::CWizardSettingsHandler record(store, u"Folder"_qs);
    record.Load(kSerial);
    QString text;
    record.GetLatestBackupText(text);
    record.GetViewer(&text);
    return 0;
}
