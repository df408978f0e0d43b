// The launcher's Settings.xml: the bytes as the file, loaded, read, changed and saved again.

#include "harvane/base/settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// The folder lasts as long as the process, and each run overwrites the one file in it.
const QString& settingsFile()
{
    static QTemporaryDir folder;
    static const QString path = folder.path() + u"/Settings.xml"_qs;
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        // The inner scope closes the file, so its bytes are on disk before the settings are loaded
        // from it.
        QFile file(settingsFile());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    harvane::QellSettings settings(settingsFile(), false);
    settings.values(u"WindowPosition"_qs, u"x"_qs);
    // The section name contains a space, which an XML name cannot hold as it stands, so saving has
    // to cope with more than plain names.
    settings.setValue(u"Imei_3512 C:"_qs, u"C:"_qs, u"_x0041_"_qs);
    settings.addPhoneSection(u"Imei_35"_qs, {u"MusicLocation"_qs}, {u"E:\\Music"_qs});
    settings.removeSection(u"Fake_addons"_qs);
    settings.saveSettings();
    // A second object loads what was just saved, so the written form goes through the reader too.
    harvane::QellSettings again(settingsFile(), false);
    again.values(u"Imei_3512 C:"_qs, u"C:"_qs);
    return 0;
}
