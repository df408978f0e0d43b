/*
 * Builds registry keys, class ids, event names and file paths from the installation's company,
 * product and variant, and reads the settings stored under those keys. The company name comes
 * first on most of these paths: it is taken from the phone-information reader, which is made on
 * first need and then shared. Company and variant are kept once found, while the language is read
 * from the registry on each call. The loaders turn language and theme into module file names and
 * report a failure through the message-box hook, so that hook must be set before a load for the
 * user to see anything.
 */
#include "syncmodel/environment/environmentcontrol.h"

#include "phone/info/ketlreaders.h"
#include "platform/autostart.h"
#include "platform/environmentvariables.h"
#include "platform/event.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"
#include "platform/resources/systemversion.h"

#include <QDir>
#include <QStringList>

namespace syncmodel {

namespace {

const QString kDefaultCompany = u"Kavrel"_qs;
const QString kProduct = u"Quenlo"_qs;
constexpr int kCompanyUnits = 255;
constexpr std::uint16_t kNoVariant = 0xFFFF;
constexpr std::uint32_t kDefaultLoggingLevel = 3;
constexpr int kRightToLeftBoxFlags = 0x180000;
constexpr int kExclamationBox = 0x30;
const QString kDefaultTheme = u"Kavrel"_qs;
const QString kHelpBase = u"Harvane"_qs;
/// A theme that carries the marker has the product's own help book.
const QString kProductHelpBase = u"Quenlo"_qs;
constexpr std::uint32_t kProductHelpMarker = 7001;
// Expanded at each use; with the default company and product it becomes "Kavrel.Quenlo".
const QString kRunValue = u"%COMPANY%.%PRODUCT%"_qs;
/// The autostart entry of earlier versions.
const QString kOldRunValue = u"Quenlo"_qs;
constexpr std::uint32_t kApplicationTitle = 20000;

// Keeps at most `units` UTF-16 units, and one fewer when the cut would part a surrogate pair: with
// 255 units and a high surrogate at index 254, 254 units remain. `units` must be at least 1, as
// the unit before the cut is looked at.
QString cutAtWholeCharacter(const QString& text, int units)
{
    if (text.size() <= units)
        return text;
    int used = units;
    if (text[used - 1].isHighSurrogate())
        --used;
    return text.left(used);
}

} // namespace

CEnvironmentControl::CEnvironmentControl()
{
    // The direction is fixed here for the life of the object; a language changed later in the
    // registry does not turn it. This call already makes the phone reader and fills in the company
    // name.
    const QString language = GetLanguage();
    m_rightToLeft = language == u"ara"_qs || language == u"heb"_qs;
}

// Defined here, where the reader's type is complete; the header only declares it, and the
// unique_ptr could not delete it there.
CEnvironmentControl::~CEnvironmentControl() = default;

phone::CKetl2InfoReader* CEnvironmentControl::reader()
{
    // GetVariant may drop the reader to force a fresh read, so a pointer from here must not be
    // kept across a call to it.
    if (!m_reader) {
        m_reader = std::make_unique<phone::CKetl2InfoReader>();
        m_reader->ReadKetl(nullptr);
    }
    return m_reader.get();
}

QString CEnvironmentControl::GetCompanyName(const QString& format)
{
    if (m_company.isEmpty()) {
        const char16_t* manufacturer = reader()->GetUIManufacturer();
        if (manufacturer)
            m_company = cutAtWholeCharacter(QString::fromUtf16(manufacturer), kCompanyUnits);
        // The default is put in before the name is kept, so the cached name is not empty
        // afterwards and the reader is not asked again.
        if (m_company.isEmpty())
            m_company = kDefaultCompany;
    }
    return format.isEmpty() ? m_company : QString(format).replace(u"%s"_qs, m_company);
}

QString CEnvironmentControl::GetManufacturerList()
{
    const phone::CKetl2InfoReader* library = reader();
    QStringList manufacturers;
    const char16_t* first = library->GetFirstPhoneManufacturer();
    if (first && *first) {
        manufacturers.append(QString::fromUtf16(first));
        const int count = library->GetNumberOfPhoneManufacturers();
        // The first name is already taken, so counting starts at 2: a count of 3 makes two further
        // calls. An empty name is left out of the list but still uses up its turn.
        for (int index = 2; index <= count; ++index) {
            const char16_t* next = library->GetNextPhoneManufacturer();
            if (next && *next)
                manufacturers.append(QString::fromUtf16(next));
        }
    }
    return manufacturers.isEmpty() ? kDefaultCompany : manufacturers.join(u';');
}

QString CEnvironmentControl::GetVariant(const QString& format)
{
    if (m_variant == 0) {
        std::uint16_t variant = reader()->Ketl_GetVariantID();
        // The reader has no variant to give, so it is thrown away and made anew, which reads the
        // phone information once more. There is one such retry.
        if (variant == kNoVariant) {
            m_reader.reset();
            variant = reader()->Ketl_GetVariantID();
        }
        // 0 marks a variant not yet asked for, so it is never stored; 0 and 0xFFFF both become 1.
        // A variant of 0x1A is then written as "001A".
        m_variant = variant == 0 || variant == kNoVariant ? 1 : variant;
    }
    const QString digits = QString::number(m_variant, 16).toUpper().rightJustified(4, u'0');
    return format.isEmpty() ? digits : QString(format).replace(u"%04lX"_qs, digits);
}

QString CEnvironmentControl::ExpandCompanyProduct(const QString& text)
{
    return QString(text)
        .replace(u"%COMPANY%"_qs, GetCompanyName())
        .replace(u"%PRODUCT%"_qs, kProduct);
}

QString CEnvironmentControl::ExpandVariant(const QString& text)
{
    return QString(text).replace(u"%VARIANT%"_qs, GetVariant());
}

QString CEnvironmentControl::ExpandEnvironment(const QString& text)
{
    return platform::expandEnvironmentVariables(text);
}

QString CEnvironmentControl::ExpandProgID(const QString& text)
{
    QString progId = ExpandCompanyProduct(text);
    // One pass only halves a run of dots: "A....B" becomes "A..B" and needs a second pass to
    // become "A.B". Such runs arise when a part between dots is empty. A dot at the end is kept.
    while (progId.contains(u".."_qs))
        progId.replace(u".."_qs, u"."_qs);
    while (progId.startsWith(u'.'))
        progId.remove(0, 1);
    return progId;
}

platform::Guid CEnvironmentControl::GetCLSID(const QString& text)
{
    // Text that is no class id after the expansion gives a default-constructed Guid instead of an
    // error, so the caller has to test for it.
    return platform::Guid::parse(ExpandVariant(text).toStdString()).value_or(platform::Guid{});
}

QString CEnvironmentControl::GetSettingsKey()
{
    // The key names no hive: this class reads it under the user, CAdminSettings under the machine.
    return ExpandCompanyProduct(u"SOFTWARE\\%COMPANY%\\%PRODUCT%\\Settings"_qs);
}

QString CEnvironmentControl::GetDevicesKey(const QString& serial)
{
    QString key = ExpandCompanyProduct(u"SOFTWARE\\%COMPANY%\\%PRODUCT%\\Devices"_qs);
    if (!serial.isEmpty())
        key += u'\\' + serial;
    return key;
}

std::uint16_t CEnvironmentControl::GetLoggingLevel(bool refresh)
{
    // 0 stands for "not read yet", which is why a stored 0 is replaced by the default below and
    // not kept.
    if (m_loggingLevel != 0 && !refresh)
        return std::uint16_t(m_loggingLevel);
    // A level that the user removed is the default again at once: the program stays loaded from
    // one run to the next, and no run may go on logging what an earlier setting asked for.
    const QVariant stored = platform::Registry::user().value(GetSettingsKey(), u"LoggingLevel"_qs);
    bool ok = false;
    const std::uint32_t value = stored.toUInt(&ok);
    m_loggingLevel = ok && value != 0 ? value : kDefaultLoggingLevel;
    return std::uint16_t(m_loggingLevel);
}

QString CEnvironmentControl::GetLanguage()
{
    const QString key = GetCompanyName(u"SOFTWARE\\%s\\Harvane"_qs);
    // Lower case matters to the comparisons below and in the constructor, which use lower-case
    // codes.
    return platform::Registry::machine().value(key, u"Current Language"_qs).toString().toLower();
}

bool CEnvironmentControl::IsJapanese()
{
    return GetLanguage() == u"jpn"_qs;
}

bool CEnvironmentControl::IsArabic()
{
    return GetLanguage() == u"ara"_qs;
}

bool CEnvironmentControl::IsChineseHongKong()
{
    return GetLanguage() == u"chi-hk"_qs;
}

bool CEnvironmentControl::IsChineseSimplified()
{
    return GetLanguage() == u"chi-sc"_qs;
}

bool CEnvironmentControl::IsChineseTraditional()
{
    return GetLanguage() == u"chi-tc"_qs;
}

bool CEnvironmentControl::IsChinese()
{
    // The three codes are compared whole, so a plain "chi" does not count as Chinese.
    return IsChineseTraditional() || IsChineseSimplified() || IsChineseHongKong();
}

const platform::ResourceModule* CEnvironmentControl::loadResources(const QString& path)
{
    const platform::ResourceModule* resources = platform::ResourceModule::load(path);
    // Without a message-box hook this shows nothing, and the null result is the only sign of the
    // failure.
    if (!resources)
        ShowMessageBox(nullptr, u"Unable to load resources:\n\n%1"_qs.arg(path),
                       u"Resource Error"_qs, kExclamationBox);
    return resources;
}

const platform::ResourceModule* CEnvironmentControl::LoadThemeLibrary(const QString& module)
{
    const QString key = GetCompanyName(u"SOFTWARE\\%s\\Harvane"_qs);
    QString theme = platform::Registry::user().value(key, u"Theme"_qs).toString();
    // An empty text counts as missing at both steps. With neither value set, the module "Quenlo2"
    // leads to the file "Quenlo2_Kavrel.zrg".
    if (theme.isEmpty())
        theme = platform::Registry::machine().value(key, u"Current Resource"_qs).toString();
    if (theme.isEmpty())
        theme = kDefaultTheme;
    const QString path =
        QDir(platform::resourceFolder()).filePath(u"%1_%2.zrg"_qs.arg(module, theme));
    return loadResources(path);
}

QString CEnvironmentControl::GetHelpFilePath()
{
    QString folder = platform::Registry::machine()
                         .value(GetCompanyName(u"SOFTWARE\\%s"_qs), u"CommonHelpPath"_qs)
                         .toString();
    // Trailing separators go first so that exactly one slash joins folder and book. A path of
    // separators alone ends up empty and counts as not set.
    while (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        folder.chop(1);
    const QString base = HasThemeMarker() ? kProductHelpBase : kHelpBase;
    const QString book = u"%1_%2.chm"_qs.arg(base, GetLanguage());
    // Without a folder the result is the book's bare file name, not a path.
    return folder.isEmpty() ? book : folder + u'/' + book;
}

bool CEnvironmentControl::HasThemeMarker() const
{
    // A theme library not yet set counts as having no marker, so SetResourceLibraries has to come
    // before GetHelpFilePath for the marker to choose the book.
    return m_themeLibrary
           && m_themeLibrary->data(platform::ResourceType::Binary, kProductHelpMarker).has_value();
}

int CEnvironmentControl::DoMessageBox(const QString& text, int type, std::uint32_t, bool skinned)
{
    std::optional<QString> title;
    // The theme library is only tested for presence; the title comes from the language library,
    // and if that lacks the string the caption is "Error" as well.
    if (skinned && m_languageLibrary && m_themeLibrary)
        title = m_languageLibrary->string(kApplicationTitle);
    return ShowMessageBox(nullptr, text, title.value_or(u"Error"_qs), type);
}

int CEnvironmentControl::SetRunAtStartup(bool enable, const QString& program)
{
    const QString name = ExpandCompanyProduct(kRunValue);
    const bool changed = platform::setStartAtLogin(name, enable, {program, u"/NoDialog"_qs});
    // Done when enabling too, since a leftover old entry would start the program a second time at
    // login. Its outcome does not affect the result, which speaks for the current entry alone.
    platform::setStartAtLogin(kOldRunValue, false);
    return changed ? 0 : 1;
}

bool CEnvironmentControl::IsRunAtStartup()
{
    if (platform::startsAtLogin(ExpandCompanyProduct(kRunValue)))
        return true;
    // The old name carries no company, so an installation of another company must not take it for
    // its own.
    return GetCompanyName() == kDefaultCompany && platform::startsAtLogin(kOldRunValue);
}

std::uint16_t CEnvironmentControl::GetTestingLevel()
{
    // Once a level other than 0 has been read it stays for the life of the object; unlike the
    // logging level it has no refresh.
    if (m_testingLevel == 0)
        m_testingLevel =
            platform::Registry::user().value(GetSettingsKey(), u"TestingLevel"_qs).toUInt();
    return std::uint16_t(m_testingLevel);
}

std::uint32_t CEnvironmentControl::GetMapiMode()
{
    // The optional tells a stored 0 from a missing value, so 0 is a valid mode here, unlike in the
    // two levels above.
    if (const std::optional<std::uint32_t> stored =
            platform::Registry::user().number(GetSettingsKey(), u"MapiMode"_qs))
        m_mapiMode = *stored;
    return m_mapiMode;
}

const platform::ResourceModule* CEnvironmentControl::LoadLanguageResources(const QString& module)
{
    const QString key = GetCompanyName(u"SOFTWARE\\%s\\Harvane"_qs);
    // GetLanguage is not used, because it hands on an empty text when the value is missing and the
    // file name needs a language part.
    const QString language = platform::languageOrEnglish(
        platform::Registry::machine().value(key, u"Current Language"_qs));
    const QString path =
        QDir(platform::languageFolder()).filePath(u"%1_%2.zrl"_qs.arg(module, language));
    return loadResources(path);
}

int CEnvironmentControl::ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                        int type)
{
    // The flags are added to the caller's bits, not put in their place: 0x30 becomes 0x180030.
    if (m_rightToLeft)
        type |= kRightToLeftBoxFlags;
    return m_messageBox ? m_messageBox(owner, text, caption, type) : 0;
}

std::unique_ptr<platform::NamedEvent>
CEnvironmentControl::OpenNamedEvent(const QString& nameTemplate)
{
    return platform::NamedEvent::open(ExpandCompanyProduct(nameTemplate));
}

std::unique_ptr<platform::NamedEvent>
CEnvironmentControl::CreateNamedEvent(const QString& nameTemplate)
{
    // The name is expanded just as in OpenNamedEvent, so the same template leads both to the same
    // event.
    return std::make_unique<platform::NamedEvent>(ExpandCompanyProduct(nameTemplate));
}

void CEnvironmentControl::SetNamedEvent(const QString& nameTemplate, bool set)
{
    std::unique_ptr<platform::NamedEvent> event = OpenNamedEvent(nameTemplate);
    // An event that nobody has created is passed over in silence; the caller is not told.
    if (!event)
        return;
    if (set)
        event->set();
    else
        event->reset();
}

int GetOSVersionCode()
{
    const platform::SystemVersion version = platform::systemVersion();
    const std::uint32_t major = version.majorVersion;
    const std::uint32_t minor = version.minorVersion;
    switch (version.platformId) {
    case platform::SystemVersion::Win32s:
        return 0;
    case platform::SystemVersion::Windows:
        // Windows 95 and older give 1, 98 (4.10) gives 2 and Me (4.90) gives 5.
        if (major < 4 || (major == 4 && minor == 0))
            return 1;
        if (major == 4 && minor < 90)
            return 2;
        return 5;
    case platform::SystemVersion::WindowsNt:
        if (major == 4)
            return 3;
        if (major == 5 && minor == 0)
            return 4;
        if (major == 5 && minor == 1)
            return 6;
        if (major == 6 && minor == 0)
            return 7;
        if (major == 6 && minor == 1)
            return 8;
        // Other NT versions, such as 5.2, 6.2 or 10.0, give −1 and not a higher code, so a test
        // for "at least 6" fails on newer systems.
        return -1;
    default:
        return -1;
    }
}

} // namespace syncmodel
