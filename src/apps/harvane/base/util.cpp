#include "harvane/base/util.h"

#include "harvane/base/constants.h"
#include "harvane/base/log.h"
#include "harvane/base/translator.h"
#include "phone/api/conversions.h"
#include "phone/info/confserverclient.h"
#include "phone/info/ketllibrary.h"
#include "platform/atomicfile.h"
#include "platform/desktopentry.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/resolver.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <QtEndian>

#include <array>
#include <atomic>

namespace harvane {

namespace {

struct CategorySuffixes
{
    QellUtil::FileCategory category;
    std::vector<const char*> suffixes;
};

const std::vector<CategorySuffixes>& categories()
{
    static const std::vector<CategorySuffixes> table = {
        {QellUtil::Audio, {"mp3", "aac", "m4a", "wma", "wav"}},
        {QellUtil::Video, {"mpg", "mpeg", "avi", "wmv", "mov", "3gp", "3g2", "mp4"}},
        {QellUtil::PhonePackage, {"jar", "mpk", "mpkx", "t-quad", "wdk"}},
    };
    return table;
}

constexpr int kIconHeaderSize = 6;
constexpr int kIconEntrySize = 16;
constexpr std::array<unsigned char, 8> kPngSignature = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr int kDefaultFieldLength = 100;

QMap<QString, QMap<std::uint32_t, int>>& fieldLengths()
{
    static QMap<QString, QMap<std::uint32_t, int>> store;
    return store;
}

phone::KetlLibrary& ketl()
{
    static phone::KetlLibrary library;
    return library;
}

bool onGuiThread()
{
    return QCoreApplication::instance()
           && QThread::currentThread() == QCoreApplication::instance()->thread();
}

/// The application publishes its parts from the GUI thread as it builds them; threads of its own
/// ask for them meanwhile, and find each either missing or whole.
struct PublishedParts
{
    std::atomic<QellMainWindow*> mainWindow = nullptr;
    std::atomic<QellSettings*> settings = nullptr;
    std::atomic<QellUpdateHandler*> updateHandler = nullptr;
    std::atomic<QellTranslator*> translator = nullptr;
};

PublishedParts applicationParts;
std::atomic<QellSettings*> standaloneSettings = nullptr;
void (*missingLibraryReport)(const QString& text) = nullptr;

} // namespace

void QellUtil::setApplicationParts(const ApplicationParts& parts)
{
    applicationParts.mainWindow = parts.mainWindow;
    applicationParts.settings = parts.settings;
    applicationParts.updateHandler = parts.updateHandler;
    applicationParts.translator = parts.translator;
}

QellMainWindow* QellUtil::mainWindow()
{
    return applicationParts.mainWindow;
}

QellSettings* QellUtil::settings()
{
    QellSettings* settings = applicationParts.settings;
    return settings ? settings : standaloneSettings.load();
}

void QellUtil::setStandaloneSettings(QellSettings* settings)
{
    standaloneSettings = settings;
}

QellUpdateHandler* QellUtil::updateHandler()
{
    return applicationParts.updateHandler;
}

QString QellUtil::currentLanguage()
{
    // Before the launcher's texts are loaded, the language that they will be loaded in.
    const QellTranslator* translator = applicationParts.translator;
    return translator ? translator->language() : QellTranslator::languageFromRegistry();
}

QString QellUtil::currentLanguageName()
{
    const QellTranslator* translator = applicationParts.translator;
    return translator ? translator->languageName() : QString();
}

QString QellUtil::richTextOf(const QString& plain)
{
    return u"<p style=\"white-space:pre\">"_qs + plain.toHtmlEscaped() + u"</p>"_qs;
}

QString QellUtil::applicationPath()
{
    const QString key = QLatin1String(kSoftwareKey) + QCoreApplication::organizationName() + u'\\'
                        + QLatin1String(kApplicationName);
    const QString name = QLatin1String(kApplicationPath) + u'1';
    return platform::Registry::user().string(key, name).value_or(
        platform::Registry::machine().string(key, name).value_or(QString()));
}

int QellUtil::fileCategory(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    for (const CategorySuffixes& row : categories()) {
        for (const char* candidate : row.suffixes) {
            if (suffix == QLatin1String(candidate))
                return row.category;
        }
    }
    return OtherFile;
}

qint64 QellUtil::folderSize(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return 0;
    if (!info.isDir())
        return info.size();
    qint64 total = 0;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link to a folder would count that folder twice, or forever.
        if (entry.isDir() && !entry.isSymLink())
            total += folderSize(entry.absoluteFilePath());
        else if (entry.isFile())
            total += entry.size();
    }
    return total;
}

QPixmap QellUtil::standardPixmap(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardPixmap(which, nullptr, nullptr);
}

bool QellUtil::pngImagesFromIcon(const QByteArray& data, QList<QImage>& images)
{
    if (data.size() <= kIconHeaderSize)
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    if (qFromLittleEndian<quint16>(bytes) != 0 || qFromLittleEndian<quint16>(bytes + 2) != 1)
        return false;
    const int count = qFromLittleEndian<qint16>(bytes + 4);
    for (int i = 0; i < count; ++i) {
        const qint64 entryOffset = kIconHeaderSize + qint64(i) * kIconEntrySize;
        if (entryOffset + kIconEntrySize > data.size())
            break;
        QImage image;
        if (readIconPngEntry(data, data.constData() + entryOffset, image))
            images.append(image);
    }
    return !images.isEmpty();
}

bool QellUtil::readIconPngEntry(const QByteArray& data, const char* entry, QImage& image)
{
    const auto* fields = reinterpret_cast<const uchar*>(entry);
    const qint64 size = qFromLittleEndian<quint32>(fields + 8);
    const qint64 offset = qFromLittleEndian<quint32>(fields + 12);
    if (size < qint64(kPngSignature.size()) || offset + size > data.size())
        return false;
    const QByteArray png = data.mid(offset, size);
    if (!std::equal(kPngSignature.begin(), kPngSignature.end(),
                    reinterpret_cast<const uchar*>(png.constData())))
        return false;
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    image.load(&buffer, "PNG");
    return true;
}

bool QellUtil::startProgram(const QString& program, const QStringList& arguments)
{
    const QString suiteProgram = platform::findProgram(program);
    return QProcess::startDetached(suiteProgram.isEmpty() ? program : suiteProgram, arguments);
}

QString QellUtil::toHex(const unsigned char* bytes, int length)
{
    if (!bytes || length <= 0)
        return {};
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), length).toHex());
}

bool QellUtil::createInternetShortcut(const QString& filePath, const QString& address)
{
    const QUrl url(address);
    if (!filePath.endsWith(u".desktop"_qs)
        || !(url.scheme() == u"http"_qs || url.scheme() == u"https"_qs))
        return false;
    const QString name = QFileInfo(filePath).completeBaseName();
    return platform::replaceFile(filePath, platform::linkEntry(name, url));
}

bool QellUtil::isNewerVersion(const QString& a, const QString& b)
{
    const QStringList first = a.split(u'.');
    const QStringList second = b.split(u'.');
    for (qsizetype i = 0; i < first.size() && i < second.size(); ++i) {
        const int left = first.at(i).toInt();
        const int right = second.at(i).toInt();
        if (left != right)
            return left > right;
    }
    return false;
}

void QellUtil::createLog()
{
    if (!launcherLog) {
        launcherLog = new QellLog(platform::knownFolder(platform::Folder::Temporary) + u'/'
                                  + QLatin1String(kLogFileName));
    }
}

void QellUtil::log(const QString& text)
{
    QellLog::write(text);
}

void QellUtil::setFieldLengths(const QString& serial, const QMap<std::uint32_t, int>& lengths)
{
    fieldLengths().insert(serial, lengths);
}

int QellUtil::fieldLength(const QString& serial, std::uint32_t field)
{
    const auto phone = fieldLengths().constFind(serial);
    if (phone == fieldLengths().constEnd())
        return kDefaultFieldLength;
    return phone->value(field, kDefaultFieldLength);
}

bool QellUtil::loadKetl()
{
    if (ketl().isLoaded())
        return true;
    if (ketl().load(nullptr) == phone::KetlLibrary::kLoaded)
        return true;
    // A worker thread cannot show the box; it only gets the empty answer. The box asks for the
    // manufacturer's name itself, which must not report the missing library a second time.
    static bool reporting = false;
    if (!reporting && missingLibraryReport && onGuiThread()
        && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        reporting = true;
        missingLibraryReport(u"Component: Ketl.DLL not found."_qs);
        reporting = false;
    }
    return false;
}

void QellUtil::setMissingLibraryReport(void (*report)(const QString& text))
{
    missingLibraryReport = report;
}

QString QellUtil::uiManufacturer()
{
    if (!loadKetl())
        return {};
    const char16_t* name = ketl().GetUIManufacturer();
    return name ? phone::fromWide(name) : QString();
}

QStringList& QellUtil::phoneManufacturers(QStringList& manufacturers)
{
    manufacturers.clear();
    // Without the second entry point the list would stop after its first name.
    if (!loadKetl() || ketl().GetNumberOfPhoneManufacturers() == 0)
        return manufacturers;
    const char16_t* name = ketl().GetFirstPhoneManufacturer();
    while (name) {
        manufacturers.append(phone::fromWide(name));
        name = ketl().GetNextPhoneManufacturer();
    }
    return manufacturers;
}

bool QellUtil::isWebUpdateEnabled()
{
    const auto override = platform::Registry::machine().string(QLatin1String(kConfServerAppKey),
                                                               QLatin1String(kWebUpdateEnabled));
    if (override == u"0"_qs)
        return false;
    if (override == u"1"_qs)
        return true;
    const phone::CConfServerClient client(uiManufacturer());
    return client.getValue(QLatin1String(kServerWebUpdate), QLatin1String(kWebUpdateEnabled))
               .trimmed()
           != u"0"_qs;
}

} // namespace harvane
