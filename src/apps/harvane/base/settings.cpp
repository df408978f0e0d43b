#include "harvane/base/settings.h"

#include "harvane/base/constants.h"
#include "harvane/base/util.h"
#include "harvane/base/xml.h"
#include "platform/atomicfile.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <array>

namespace harvane {

namespace {

struct DefaultKey
{
    const char* name;
    const char* value;
};

struct DefaultSection
{
    const char* comment;
    const char* name;
    std::vector<DefaultKey> keys;
};

const std::vector<DefaultSection>& defaultSections()
{
    static const std::vector<DefaultSection> sections = {
        {"Main window position", kWindowPosition, {{"x", "100"}, {"y", "100"}}},
        {"Conversion parameters for audio.",
         kAudioConversion,
         {{"ConvertType", "0"}, {"ConvertFormat", "0"}, {"ConvertQuality", "0"}}},
        {"Conversion parameters for video.",
         kVideoConversion,
         {{"ConvertType", "0"}, {"ConvertFormat", "0"}, {"ConvertQuality", "0"}}},
        {"Notification settings.",
         kNotifications,
         {{"NotifyCall", "1"}, {"NotifySMS", "1"}, {"NotifyBattery", "1"}}},
        {"Values for Web update",
         kWebUpdate,
         {{kCheckFrequency, "10"}, {kLastCheck, "0"}, {kCheckPhoneSoftware, "1"}}},
        {"SMS-panel settings", kSmsMessage, {{"ShowSMS", "1"}}},
        {"Exit dialog settings", kExit, {{kShowDialog, "1"}}},
        {"Automatic startup options", kAutomaticStartup, {{kAutoStartEnabled, "1"}}},
        {"Drag and drop settings", kDragdrop, {{"HideDragdropText", "0"}}},
        {"Application positions in the grid", kApplicationPositions, {}},
        {"Pormica Settings", kPormica, {}},
    };
    return sections;
}

/// The sections that a file must have to be kept, in the order they are checked.
constexpr std::array kRequiredSections = {
    kWindowPosition,   kAudioConversion, kVideoConversion,      kNotifications,
    kWebUpdate,        kSmsMessage,      kApplicationPositions, kExit,
    kAutomaticStartup, kDragdrop};

/// Column, comma and row of the grid's own programs; put back at every load.
constexpr std::array<DefaultKey, 12> kDefaultPositions = {{
    {"Shalewick", "1,1"},
    {"Quenlo2", "2,1"},
    {"Pembrook", "3,1"},
    {"Tollard", "1,2"},
    {"Scrivlet", "2,2"},
    {"Calendar", "3,2"},
    {"Torvane", "1,3"},
    {"Ellomar", "2,3"},
    {"Glimmet", "3,3"},
    {"Cassibel", "1,4"},
    {"Dunstrel", "2,4"},
    {"Wexholt", "3,4"},
}};

QString name(const QString& plain)
{
    return QellXml::encodeName(plain);
}

} // namespace

QellSettings::QellSettings(bool reset)
    : m_document(std::make_unique<QDomDocument>())
    , m_fileName(defaultFileName())
{
    open(reset);
}

QellSettings::QellSettings(const QString& fileName, bool reset)
    : m_document(std::make_unique<QDomDocument>())
    , m_fileName(fileName)
{
    open(reset);
}

QellSettings::~QellSettings() = default;

QString QellSettings::defaultFileName()
{
    const QString data = platform::knownFolder(platform::Folder::AppData);
    if (data.isEmpty())
        return {};
    const QString folder = data + u'/' + QellUtil::uiManufacturer() + u"/Portmoot"_qs;
    if (!QDir().mkpath(folder))
        return {};
    return folder + u"/Settings.xml"_qs;
}

void QellSettings::open(bool reset)
{
    std::lock_guard lock(m_lock);
    if (m_fileName.isEmpty())
        return;
    if (reset || !QFile::exists(m_fileName) || !isValid())
        writeDefaults();
    m_document = std::make_unique<QDomDocument>();
    if (!QellXml::load(m_document.get(), m_fileName))
        return;
    m_loaded = true;
    putDefaultPositions();
}

bool QellSettings::isValid()
{
    if (!QellXml::load(m_document.get(), m_fileName))
        return false;
    const QDomElement root = m_document->documentElement();
    if (root.tagName() != QLatin1String(kRootElement)
        || root.attribute(QLatin1String(kVersionAttribute)) != QLatin1String(kSettingsVersion))
        return false;
    return std::all_of(
        kRequiredSections.begin(), kRequiredSections.end(), [&](const char* section) {
            return QellXml::containsElement(m_document.get(), QLatin1String(section));
        });
}

void QellSettings::writeDefaults()
{
    m_document = std::make_unique<QDomDocument>();
    QellXml::addDeclaration(m_document.get());
    QellXml::addRootElement(m_document.get(), QLatin1String(kRootElement));
    m_document->documentElement().setAttribute(QLatin1String(kVersionAttribute),
                                               QLatin1String(kSettingsVersion));
    for (const DefaultSection& section : defaultSections()) {
        QellXml::addComment(m_document.get(), QLatin1String(section.comment));
        QDomElement element = QellXml::addElement(m_document.get(), QLatin1String(section.name));
        for (const DefaultKey& key : section.keys)
            element.setAttribute(QLatin1String(key.name), QLatin1String(key.value));
    }
    save(m_document.get(), m_fileName);
}

void QellSettings::putDefaultPositions()
{
    const QString section = QLatin1String(kApplicationPositions);
    for (const DefaultKey& key : kDefaultPositions)
        QellXml::setAttributeOnAll(m_document.get(), section, QLatin1String(key.name),
                                   QLatin1String(key.value));
}

bool QellSettings::ensureLoaded()
{
    if (!m_loaded && !m_fileName.isEmpty()) {
        auto document = std::make_unique<QDomDocument>();
        if (QellXml::load(document.get(), m_fileName)) {
            m_document = std::move(document);
            m_loaded = true;
        }
    }
    return m_loaded;
}

QString QellSettings::values(const QString& section, const QString& key)
{
    std::lock_guard lock(m_lock);
    if (!ensureLoaded())
        return {};
    const QStringList found = QellXml::attributeValues(m_document.get(), name(section), name(key));
    return found.value(0);
}

bool QellSettings::setValue(const QString& section, const QString& key, const QString& value)
{
    std::lock_guard lock(m_lock);
    if (!ensureLoaded())
        return false;
    if (!QellXml::containsElement(m_document.get(), name(section)))
        QellXml::addElement(m_document.get(), name(section));
    if (QellXml::replaceAttributeValue(m_document.get(), name(section), name(key), value))
        return true;
    QellXml::setAttributeOnAll(m_document.get(), name(section), name(key), value);
    return QellXml::containsAttribute(m_document.get(), name(section), name(key));
}

bool QellSettings::addValue(const QString& section, const QString& key, const QString& value)
{
    std::lock_guard lock(m_lock);
    if (!ensureLoaded())
        return false;
    if (!QellXml::containsAttribute(m_document.get(), name(section), name(key)))
        QellXml::setAttributeOnAll(m_document.get(), name(section), name(key), value);
    return QellXml::containsAttribute(m_document.get(), name(section), name(key));
}

bool QellSettings::containsKey(const QString& section, const QString& key)
{
    std::lock_guard lock(m_lock);
    return ensureLoaded() && QellXml::containsAttribute(m_document.get(), name(section), name(key));
}

void QellSettings::addSection(const QString& section)
{
    std::lock_guard lock(m_lock);
    if (ensureLoaded() && !QellXml::containsElement(m_document.get(), name(section)))
        QellXml::addElement(m_document.get(), name(section));
}

void QellSettings::removeSection(const QString& section)
{
    std::lock_guard lock(m_lock);
    if (ensureLoaded())
        QellXml::removeElements(m_document.get(), name(section));
}

void QellSettings::addPhoneSection(const QString& section, const QStringList& keys,
                                   const QStringList& values)
{
    std::lock_guard lock(m_lock);
    if (!ensureLoaded())
        return;
    QDomElement element = m_document->elementsByTagName(name(section)).item(0).toElement();
    if (element.isNull()) {
        QellXml::addComment(m_document.get(), u"Folder settings for a mobile"_qs);
        element = QellXml::addElement(m_document.get(), name(section));
    }
    const qsizetype count = std::min(keys.size(), values.size());
    for (qsizetype i = 0; i < count; ++i)
        element.setAttribute(name(keys.at(i)), values.at(i));
    // The user's choice of panes for a phone that has a section already stays.
    for (const char* pane : {kShowMessages, kShowCalendar}) {
        if (!element.hasAttribute(QLatin1String(pane)))
            element.setAttribute(QLatin1String(pane), u"true"_qs);
    }
}

void QellSettings::reset()
{
    std::lock_guard lock(m_lock);
    m_loaded = false;
    open(true);
}

bool QellSettings::saveSettings()
{
    std::lock_guard lock(m_lock);
    return !m_fileName.isEmpty() && save(m_document.get(), m_fileName);
}

bool QellSettings::save(const QDomDocument* document, const QString& path)
{
    QByteArray text;
    QTextStream stream(&text);
    document->save(stream, 1);
    stream.flush();
    return platform::replaceFile(path, text, nullptr, platform::NewFileAccess::OwnerOnly);
}

} // namespace harvane
