/*
 * Reads the configuration text line by line into CInstallerConfig. ReadAll picks a method by
 * section name, that method hands ReadKeys a callback for its keys, and ReadKeys returns at the
 * next header, which it puts back for ReadAll. Order in the text matters: GENERAL gives the
 * numbers that decide each package's kind, product rules reach only packages that follow them, and
 * a variant needs its package before it. A checker, if set, hears of bad lines, values and
 * finished sections on the way. Finish sorts the packages and drops the lists that served only to
 * link sections.
 */
#include "installer/config/configreader.h"

#include "installer/config/configcheck.h"
#include "installer/config/linereader.h"
#include "installer/payload/installerpayload.h"

#include <QStringList>

#include <cwctype>
#include <map>

namespace installer {
namespace {

bool isSpace(QChar c)
{
    return std::iswspace(wint_t(c.unicode()));
}

/// The decimal digits of the C library: 0 to 9, no digit of another script.
bool isDecimalDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString withoutTrailingSpace(QString text)
{
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

QString withoutLeadingSpace(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && isSpace(text[start]))
        ++start;
    return text.mid(start);
}

/// Takes the decimal digits at the end of `text` away; their number, or none.
std::optional<int> takeTrailingNumber(QString& text)
{
    // For "VARIANT 12" the start moves back over 2 and 1; the result is 12 and "VARIANT " stays,
    // with its space.
    qsizetype start = text.size();
    while (start > 0 && isDecimalDigit(text[start - 1]))
        --start;
    if (start == text.size())
        return std::nullopt;
    const int number = ToNumber(text.mid(start));
    text.truncate(start);
    return number;
}

// A letter of the logging string, in upper case, and the bits it sets in m_logMode.
struct LogLetter
{
    char16_t letter;
    std::uint32_t bits;
};

// C sets two bits. The value of * is the union of the first ten entries, M to P, so V and X have
// to be given beside it.
constexpr LogLetter kLogLetters[] = {
    {u'M', 0x1},    {u'E', 0x2},    {u'W', 0x4},   {u'U', 0x8},   {u'I', 0x10},
    {u'C', 0x840},  {u'O', 0x80},   {u'A', 0x100}, {u'R', 0x200}, {u'P', 0x400},
    {u'V', 0x1000}, {u'X', 0x2000}, {u'*', 0xFDF},
};

// The place in this list gives the code: WIN2000 is 1, WIN7 is 4. A new name needs the bound 4 in
// ToOs and OsName raised, and a change of order changes the codes.
constexpr const char* kOsNames[] = {"WIN2000", "WINXP", "WINVISTA", "WIN7"};

} // namespace

// Reads leading space, one sign and the digits up to the first other character: " 12abc" gives 12,
// "abc" and an empty text give 0. The caller cannot tell these from a real 0.
int ToNumber(const QString& text)
{
    qsizetype position = 0;
    while (position < text.size() && isSpace(text[position]))
        ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == u'-' || text[position] == u'+'))
        negative = text[position++] == u'-';
    long long value = 0;
    while (position < text.size() && isDecimalDigit(text[position])) {
        value = value * 10 + (text[position++].unicode() - u'0');
        // Capped at every digit, so value cannot overflow however long the text is: 99999999999
        // gives 2147483647. With a minus the lowest result is -2147483647.
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
    }
    return int(negative ? -value : value);
}

bool ToSwitch(const QString& text)
{
    // Only the exact text 1 switches on; "TRUE", or "1 " with a space, counts as off.
    return text == u"1";
}

// Empty items are skipped before the trimming, so "1,,2" gives two items, but "1, ,2" with
// trimLeading gives three, with an empty one in the middle. Space at the end of an item stays;
// OsList cuts it off itself.
QStringList ToList(const QString& text, bool trimLeading)
{
    QStringList items;
    for (const QString& item : text.split(u',', Qt::SkipEmptyParts))
        items.append(trimLeading ? withoutLeadingSpace(item) : item);
    return items;
}

// The prefix has to match in case: with "PKG" as prefix, "PKG3" gives 3 and "pkg3" nothing. A
// prefix without digits gives 0, not nothing.
std::optional<int> ToReference(const QString& text, const QString& prefix)
{
    if (!text.startsWith(prefix))
        return std::nullopt;
    return ToNumber(text.mid(prefix.size()));
}

// Gives codes with and without braces the same form, because MoveAutostarts compares them as plain
// text. Only the opening brace is tested.
QString ToGuid(const QString& text)
{
    return text.startsWith(u'{') ? text : u'{' + text + u'}';
}

// Case does not matter: "winxp" gives 2. The result 0 means an unknown name, which OsList and
// ReadOsSupport report rather than store.
int ToOs(const QString& text)
{
    for (int index = 0; index < 4; ++index) {
        if (text.compare(QLatin1String(kOsNames[index]), Qt::CaseInsensitive) == 0)
            return index + 1;
    }
    return 0;
}

QString OsName(int os)
{
    return os >= 1 && os <= 4 ? QLatin1String(kOsNames[os - 1]) : QString();
}

bool CInstallerConfig::IsComment(const QString& line)
{
    return line.startsWith(QLatin1String("//"));
}

// Splits from the right, as the numbers are at the end: "[VARIANT 2 - 3]" loses 3, then the
// hyphen, then 2, and gives VARIANT, 2 and 3. "[PKG 1]" gives 1 and 0. Names are compared with
// their case, so "[pkg 1]" is no header; inside a section ReadKeys reports it as a bad line, and
// the keys below it still go to that section. On false the outputs are untouched.
bool CInstallerConfig::ParseSectionHeader(const QString& line, QString& name, int& first,
                                          int& second)
{
    static const QStringList kSections = {
        "GENERAL",          "AUTOSTART",  "PKG",       "VARIANT",     "TEASER", "BLOCKING PRODUCT",
        "REQUIRED PRODUCT", "WEB UPDATE", "_INTERNAL", "CLEAN CACHE", "FONT",   "OSSUPPORT"};
    if (!line.startsWith(u'['))
        return false;
    // Without a closing bracket the length -1 takes the rest of the line.
    const qsizetype close = line.indexOf(u']');
    QString text = withoutLeadingSpace(line.mid(1, close < 0 ? -1 : close - 1));
    text = withoutTrailingSpace(text);
    const int b = takeTrailingNumber(text).value_or(0);
    text = withoutTrailingSpace(text);
    std::optional<int> a;
    if (text.endsWith(u'-')) {
        text.chop(1);
        text = withoutTrailingSpace(text);
        a = takeTrailingNumber(text);
        text = withoutTrailingSpace(text);
    }
    if (!kSections.contains(text))
        return false;
    name = text;
    // A 0 before the hyphen counts as absent: "[PKG 0-3]" gives 3 and 0.
    if (a && *a != 0) {
        first = *a;
        second = b;
    } else {
        first = b;
        second = 0;
    }
    return true;
}

// The first equals sign separates, so "CUSTOMOPTIONS=A=1" has the value "A=1". "KEY=" is refused
// like a line without the sign, hence no key can set an empty value. Nothing is trimmed: a space
// before the sign becomes part of the key, which then matches no known name.
bool CInstallerConfig::SplitKeyValue(const QString& line, QString& key, QString& value)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0 || equals == line.size() - 1)
        return false;
    key = line.left(equals).toUpper();
    value = line.mid(equals + 1);
    return true;
}

// Puts the first part into the lowest byte: "255,128,0" gives 0x0080FF. A part takes at most three
// characters, spaces included, missing parts are 0, and a part above 255 keeps its low eight bits,
// so 300 becomes 44.
void CInstallerConfig::ParseColor(ColorRef& color, const QString& text)
{
    qsizetype position = 0;
    ColorRef result = 0;
    for (int part = 0; part < 3; ++part) {
        QString digits;
        while (position < text.size() && text[position] != u',' && digits.size() < 3)
            digits += text[position++];
        result |= ColorRef(ToNumber(digits) & 0xFF) << (8 * part);
        ++position; // the separator, or the character after a part of three
    }
    color = result;
}

// Adds to what the configuration already holds: single values are replaced, lists grow.
bool CInstallerConfig::Parse(CLineReader& reader)
{
    CConfigReader(*this, reader).ReadAll();
    return true;
}

CConfigReader::CConfigReader(CInstallerConfig& config, CLineReader& reader)
    : m_config(config)
    , m_reader(reader)
{}

void CConfigReader::ReadAll()
{
    // Needs an entry for each name in kSections of ParseSectionHeader, since at() throws for a
    // missing one.
    static const std::map<QString, SectionReader> kReaders = {
        {"GENERAL", &CConfigReader::ReadGeneral},
        {"AUTOSTART", &CConfigReader::ReadAutostart},
        {"PKG", &CConfigReader::ReadPackage},
        {"VARIANT", &CConfigReader::ReadVariant},
        {"TEASER", &CConfigReader::ReadTeaser},
        {"BLOCKING PRODUCT", &CConfigReader::ReadBlockingProduct},
        {"REQUIRED PRODUCT", &CConfigReader::ReadRequiredProduct},
        {"WEB UPDATE", &CConfigReader::ReadWebUpdate},
        {"_INTERNAL", &CConfigReader::ReadInternal},
        {"CLEAN CACHE", &CConfigReader::ReadCleanCache},
        {"FONT", &CConfigReader::ReadFont},
        {"OSSUPPORT", &CConfigReader::ReadOsSupport},
    };
    m_reader.SkipCharacters(1);
    QString line;
    while (m_reader.ReadLine(line, 260)) {
        if (CInstallerConfig::IsComment(line))
            continue;
        QString name;
        int first = 0;
        int second = 0;
        if (CInstallerConfig::ParseSectionHeader(line, name, first, second))
            (this->*kReaders.at(name))(first, second);
        else
            BadLine(line);
    }
    Finish();
}

// The callback answers whether it knows the key, not whether the value is good; false leads to
// UnknownKey. A bad line is reported and skipped, so one error does not end the section.
void CConfigReader::ReadKeys(const QString& section,
                             const std::function<bool(const QString&, const QString&)>& key)
{
    QString line;
    while (m_reader.ReadLine(line, 260)) {
        if (CInstallerConfig::IsComment(line))
            continue;
        QString name;
        int first = 0;
        int second = 0;
        if (CInstallerConfig::ParseSectionHeader(line, name, first, second)) {
            // Otherwise ReadAll would start behind the header and report the keys of the next
            // section as bad lines.
            m_reader.UnreadLine();
            return;
        }
        QString keyText;
        QString value;
        if (!CInstallerConfig::SplitKeyValue(line, keyText, value)) {
            BadLine(line);
            continue;
        }
        if (!key(keyText, value))
            UnknownKey(keyText, section);
    }
}

// The line number comes from the reader's present position, so this has to be called before the
// next ReadLine. Without a checker the line is dropped silently.
void CConfigReader::BadLine(const QString& line)
{
    if (m_config.m_checker)
        m_config.m_checker->OnBadLine(line, m_reader.GetLine());
}

void CConfigReader::UnknownKey(const QString& key, const QString& section)
{
    if (m_config.m_checker)
        m_config.m_checker->OnUnknownKey(key, section, m_reader.GetLine());
}

// Without a checker every value counts as valid, which the UNINSTALLMODE branch needs in order to
// store its value.
bool CConfigReader::Value(const QString& key, const QString& value, const ValueContext& context)
{
    return !m_config.m_checker
           || m_config.m_checker->CheckValue(key, value, m_reader.GetLine(), context);
}

void CConfigReader::Number(const QString& key, const QString& value, const ValueContext& context)
{
    if (m_config.m_checker)
        m_config.m_checker->CheckNumber(key, value, m_reader.GetLine(), context);
}

// Unknown names are reported and left out, the known ones are kept: "WIN7 , WINXP" gives 4 and 2,
// as the space before the comma is cut off here.
OsSet CConfigReader::OsList(const QString& key, const QString& value)
{
    OsSet codes;
    for (const QString& item : ToList(value, true)) {
        const QString word = withoutTrailingSpace(item);
        const int code = ToOs(word);
        if (code != 0)
            codes.insert(code);
        else if (m_config.m_checker)
            m_config.m_checker->OnInvalidValue(key, m_reader.GetLine(), word);
    }
    return codes;
}

void CConfigReader::ReadGeneral(int, int)
{
    ReadKeys("GENERAL", [this](const QString& key, const QString& value) {
        return ReadGeneralKey(key, value);
    });
    if (m_config.m_checker)
        m_config.m_checker->CheckSection(m_config);
}

// Keys with plain text or colours are looked up in tables of member pointers; the others have
// branches of their own. A key given twice replaces its value, except that package numbers,
// languages and custom actions add up.
bool CConfigReader::ReadGeneralKey(const QString& key, const QString& value)
{
    const ValueContext general;
    const std::map<QString, QString CInstallerConfig::*> texts = {
        {"CONFIGFILEVERSION", &CInstallerConfig::m_configFileVersion},
        {"TARGETFOLDER", &CInstallerConfig::m_targetFolder},
        {"MANUFACTURER", &CInstallerConfig::m_manufacturer},
        {"SILENTMODE", &CInstallerConfig::m_silentMode},
        {"HELPURL", &CInstallerConfig::m_helpUrl},
        {"EULAFILEPREFIX", &CInstallerConfig::m_eulaFilePrefix},
        {"COMMONCUSTOMOPTIONS", &CInstallerConfig::m_commonCustomOptions},
        {"REINSTALLMODE", &CInstallerConfig::m_reinstallMode},
        {"HELPLINKFAQ", &CInstallerConfig::m_helpLinkFaq},
        {"HELPLINKUSERGUIDE", &CInstallerConfig::m_helpLinkUserGuide},
        {"FONT", &CInstallerConfig::m_fontFace},
        {"FONTFILE", &CInstallerConfig::m_fontFile},
    };
    const std::map<QString, ColorRef CInstallerConfig::*> colors = {
        {"TEXTCOLOR", &CInstallerConfig::m_textColor},
        {"CAPTIONTEXTCOLOR", &CInstallerConfig::m_captionTextColor},
        {"DIMMEDTEXTCOLOR", &CInstallerConfig::m_dimmedTextColor},
        {"LISTTEXTCOLOR", &CInstallerConfig::m_listTextColor},
        {"LISTSELECTEDTEXTCOLOR", &CInstallerConfig::m_listSelectedTextColor},
        {"LISTSELECTEDBACKGROUNDCOLOR", &CInstallerConfig::m_listSelectedBackgroundColor},
        {"LISTFLYBYSELECTEDCOLOR", &CInstallerConfig::m_listFlyBySelectedColor},
    };
    if (auto text = texts.find(key); text != texts.end()) {
        Value(key, value, general);
        m_config.*(text->second) = value;
    } else if (auto color = colors.find(key); color != colors.end()) {
        CInstallerConfig::ParseColor(m_config.*(color->second), value);
    } else if (key == u"EULAFILEFORMAT") {
        Value(key, value, general);
        // "rtf" and ".rtf" are both stored as ".rtf".
        m_config.m_eulaFileFormat = value.startsWith(u'.') ? value : u'.' + value;
    } else if (key == u"DEFAULTLANGUAGE") {
        Number(key, value, general);
        m_config.m_defaultLanguage = ToNumber(value);
    } else if (key == u"TEASERRECURRINGPERIOD") {
        Number(key, value, general);
        m_config.m_teaserRecurringPeriod = ToNumber(value);
    } else if (key == u"SHOWSPLASH") {
        // Unlike ToSwitch, everything but 0 switches this on.
        m_config.m_showSplash = value != u"0";
    } else if (key == u"ADDONPACKAGES" || key == u"THIRDPARTYPACKAGES") {
        // ReadPackage looks these numbers up, so they must be known before the PKG sections. An
        // item without the prefix PKG adds none.
        std::vector<int>& numbers =
            key == u"ADDONPACKAGES" ? m_config.m_addOnNumbers : m_config.m_thirdPartyNumbers;
        for (const QString& item : ToList(value, true)) {
            Value(key, item, general);
            if (const std::optional<int> number = ToReference(item, "PKG"))
                numbers.push_back(*number);
        }
    } else if (key == u"LANGUAGES") {
        for (const QString& item : ToList(value, true)) {
            Value(key, item, general);
            m_config.m_languages.push_back(ToNumber(item));
        }
    } else if (key == u"MAINPACKAGE") {
        Value(key, value, general);
        // A header never yields a negative number, so -1 makes no package the main one.
        m_config.m_mainPackageNumber = ToReference(value, "PKG").value_or(-1);
    } else if (key == u"TEASERSHOWTYPE") {
        Value(key, value, general);
        m_config.m_teaserShowType = value == u"RECURRING" ? 2 : 1;
    } else if (key == u"CUSTOMACTIONPRE" || key == u"CUSTOMACTIONPOST") {
        Value(key, value, general);
        (key == u"CUSTOMACTIONPRE" ? m_config.m_customActionsPre : m_config.m_customActionsPost)
            .push_back({value, {}});
    } else if (key == u"LOGGINGSTRING") {
        m_config.m_loggingString = value;
        ReadLoggingString(value);
    } else {
        return false;
    }
    return true;
}

// Takes the letters between /L and the next space: "/L*V+ C:\log.txt" gives 0xFDF and 0x1000,
// together 0x1FDF, and sets m_logAppend. Letters that the table lacks are passed over. The file
// name is not split off; it stays within m_loggingString.
void CConfigReader::ReadLoggingString(const QString& value)
{
    // A later LOGGINGSTRING replaces an earlier one, as every other GENERAL value does.
    m_config.m_logAppend = false;
    m_config.m_logMode = 0;
    const QString upper = value.toUpper();
    const qsizetype slash = upper.indexOf(u'/');
    // Only the first slash is looked at: if anything but L follows it, the string is reported
    // through UnknownKey and the mode stays 0.
    if (slash < 0 || slash + 1 >= upper.size() || upper[slash + 1] != u'L') {
        UnknownKey("LOGGINGSTRING", "GENERAL");
        return;
    }
    for (qsizetype index = slash + 2; index < upper.size() && !isSpace(upper[index]); ++index) {
        if (upper[index] == u'+') {
            m_config.m_logAppend = true;
            continue;
        }
        for (const LogLetter& letter : kLogLetters) {
            if (upper[index] == QChar(letter.letter))
                m_config.m_logMode |= letter.bits;
        }
    }
}

// The section number decides the kind of the package through the numbers from GENERAL, tested in
// the order main, add-on, third party; a number in none of them makes it hidden. Product rules are
// linked after the keys are read.
void CConfigReader::ReadPackage(int number, int)
{
    auto package = std::make_unique<PackageRecord>();
    package->number = number;
    const auto listed = [number](const std::vector<int>& numbers) {
        return std::ranges::find(numbers, number) != numbers.end();
    };
    if (number == m_config.m_mainPackageNumber) {
        package->kind = kMainPackage;
        // Used up by the first match: with MAINPACKAGE=PKG1 a second [PKG 1] section does not
        // become main again.
        m_config.m_mainPackageNumber = 0;
    } else if (listed(m_config.m_addOnNumbers)) {
        package->kind = kAddOnPackage;
    } else if (listed(m_config.m_thirdPartyNumbers)) {
        package->kind = kExternalPackage;
    } else {
        package->kind = kHiddenPackage;
    }

    ReadKeys("PKG", [&](const QString& key, const QString& value) {
        return ReadPackageKey(*package, key, value);
    });

    // Links rules that were read before this package; -1 stands for all packages. With
    // AFFECTEDPKGS=PKG1,PKG3 the rule is added for the numbers 1 and 3 and not for 2. The package
    // gets a plain pointer, the rule stays owned by the configuration.
    for (const auto& [rule, numbers] : m_config.m_requiredLinks) {
        for (const int linked : numbers) {
            if (linked == number || linked == -1)
                package->requiredProducts.push_back(rule);
        }
    }
    for (const auto& [rule, numbers] : m_config.m_blockingLinks) {
        for (const int linked : numbers) {
            if (linked == number || linked == -1)
                package->blockingProducts.push_back(rule);
        }
    }
    // The check has to come before the move, which leaves package empty.
    if (m_config.m_checker)
        m_config.m_checker->CheckSection(*package, number);
    m_config.AdoptPackage(std::move(package));
}

bool CConfigReader::ReadPackageKey(PackageRecord& package, const QString& key, const QString& value)
{
    // Points to the record while it is being filled, so a check sees just the keys that came
    // before.
    const ValueContext context{kPackageSection, &package, nullptr, package.number, 0};
    const std::map<QString, QString PackageRecord::*> texts = {
        {"PACKAGENAME", &PackageRecord::packageName},
        {"VERSION", &PackageRecord::version},
        {"BACKWARDCOMPATIBLETOVERSION", &PackageRecord::backwardCompatibleToVersion},
        {"PACKAGEDIRECTORY", &PackageRecord::packageDirectory},
        {"LANGFILEPREFIX", &PackageRecord::langFilePrefix},
        {"CUSTOMOPTIONS", &PackageRecord::customOptions},
        {"WAITFORWINDOW", &PackageRecord::waitForWindow},
        {"ICONFILE", &PackageRecord::iconFile},
    };
    const std::map<QString, bool PackageRecord::*> switches = {
        {"TRANSFORMSREQUIRED", &PackageRecord::transformsRequired},
        {"FAILEDINSTALLATIONIGNORED", &PackageRecord::failedInstallationIgnored},
        {"REPAIR", &PackageRecord::repair},
        {"REQUIREREBOOT", &PackageRecord::requireReboot},
    };
    if (auto text = texts.find(key); text != texts.end()) {
        Value(key, value, context);
        package.*(text->second) = value;
    } else if (auto flag = switches.find(key); flag != switches.end()) {
        Value(key, value, context);
        package.*(flag->second) = ToSwitch(value);
    } else if (key == u"REQUIREDDISKSPACE") {
        Number(key, value, context);
        package.requiredDiskSpace = ToNumber(value);
    } else if (key == u"EXETIMEOUT") {
        // Stored a thousandfold: EXETIMEOUT=30 gives 30000.
        Number(key, value, context);
        package.exeTimeout = ToNumber(value) * 1000;
    } else if (key == u"UPGRADECODE" || key == u"PRODUCTGUID") {
        Value(key, value, context);
        (key == u"UPGRADECODE" ? package.upgradeCode : package.productCode) = ToGuid(value);
    } else if (key == u"PKGLANGUAGES") {
        for (const QString& item : ToList(value, true)) {
            Value(key, item, ValueContext());
            package.languages.push_back(ToNumber(item));
        }
    } else if (key == u"UNINSTALLMODE") {
        // A refused value leaves both fields as they were, so uninstallModeGiven is set only by an
        // accepted one. Then ALWAYS gives 2, IF_SAME_VERSION 1 and anything else 0.
        if (Value(key, value, context)) {
            package.uninstallMode = value == u"ALWAYS" ? 2 : (value == u"IF_SAME_VERSION" ? 1 : 0);
            package.uninstallModeGiven = true;
        }
    } else if (key == u"CUSTOMACTIONPREPKG" || key == u"CUSTOMACTIONPOSTPKG") {
        Value(key, value, context);
        (key == u"CUSTOMACTIONPREPKG" ? package.customActionsPre : package.customActionsPost)
            .push_back({value, {}});
    } else if (key == u"PACKAGETYPE") {
        Value(key, value, context);
        package.packageType =
            value == u"MSI" ? kMsiType : (value == u"EXE" ? kExeType : kOtherType);
    } else if (key == u"TARGETSYSTEM") {
        Value(key, value, context);
        package.targetSystem = value == u"32" ? 1 : (value == u"64" ? 2 : 0);
    } else if (key == u"TARGETOSS") {
        for (const QString& item : ToList(value, true))
            Value(key, withoutTrailingSpace(item), context);
        const OsSet codes = OsList(key, value);
        package.targetOss.insert(codes.begin(), codes.end());
    } else {
        return false;
    }
    return true;
}

// For "[VARIANT 2-3]" packageNumber is 2 and number 3. The keys are read either way, so the reader
// gets past the section, but the variant is kept only if a package of that number has been read;
// otherwise it is dropped at the end of the method, without CheckSection.
void CConfigReader::ReadVariant(int packageNumber, int number)
{
    auto variant = std::make_unique<VariantRecord>();
    variant->number = number;
    const ValueContext context{kVariantSection, nullptr, variant.get(), packageNumber, number};
    ReadKeys("VARIANT", [&](const QString& key, const QString& value) {
        return ReadVariantKey(*variant, context, key, value);
    });
    // The first package of that number takes the variant, and the return is needed because variant
    // is empty after the move.
    for (PackageRecord* package : m_config.m_packages) {
        if (package->number == packageNumber) {
            if (m_config.m_checker)
                m_config.m_checker->CheckSection(*variant, packageNumber, number);
            package->variants.push_back(std::move(variant));
            return;
        }
    }
}

bool CConfigReader::ReadVariantKey(VariantRecord& variant, const ValueContext& context,
                                   const QString& key, const QString& value)
{
    const std::map<QString, QString VariantRecord::*> texts = {
        {"VARIANTNAME", &VariantRecord::variantName},
        {"VARIANTDIRECTORY", &VariantRecord::variantDirectory},
        {"WAITFORWINDOW", &VariantRecord::waitForWindow},
    };
    if (auto text = texts.find(key); text != texts.end()) {
        Value(key, value, context);
        variant.*(text->second) = value;
    } else if (key == u"REQUIREDDISKSPACE") {
        Number(key, value, context);
        variant.requiredDiskSpace = ToNumber(value);
    } else if (key == u"EXETIMEOUT") {
        Number(key, value, context);
        variant.exeTimeout = ToNumber(value) * 1000;
    } else if (key == u"SELECTINGLANGUAGES") {
        for (const QString& item : ToList(value, true)) {
            Value(key, item, ValueContext());
            variant.selectingLanguages.push_back(ToNumber(item));
        }
    } else if (key == u"VARIANTTYPE") {
        Value(key, value, context);
        // Unlike PACKAGETYPE, an unknown type leaves the field as it is.
        if (value == u"MSI")
            variant.variantType = kMsiType;
        else if (value == u"EXE")
            variant.variantType = kExeType;
    } else if (key == u"SELECTINGOSS") {
        const OsSet codes = OsList(key, value);
        variant.selectingOss.insert(codes.begin(), codes.end());
    } else if (key == u"TRANSFORMSREQUIRED") {
        Value(key, value, context);
        variant.transformsRequired = ToSwitch(value);
    } else {
        return false;
    }
    return true;
}

void CConfigReader::ReadBlockingProduct(int, int)
{
    ReadProductRule(true);
}

void CConfigReader::ReadRequiredProduct(int, int)
{
    ReadProductRule(false);
}

// Reads both kinds of product rule, which differ only in the section name and the lists they go
// into. The package numbers are kept outside the record, in the link list, until the packages are
// read.
void CConfigReader::ReadProductRule(bool blocking)
{
    auto rule = std::make_unique<ProductRule>();
    std::vector<int> numbers;
    const ValueContext context;
    ReadKeys(blocking ? "BLOCKING PRODUCT" : "REQUIRED PRODUCT",
             [&](const QString& key, const QString& value) {
                 if (key == u"UPGRADECODE") {
                     Value(key, value, context);
                     rule->upgradeCode = ToGuid(value);
                 } else if (key == u"VERSIONMIN" || key == u"VERSIONMAX") {
                     Value(key, value, context);
                     (key == u"VERSIONMIN" ? rule->versionMin : rule->versionMax) = value;
                 } else if (key == u"AFFECTEDPKGS") {
                     for (const QString& item : ToList(value, true)) {
                         Value(key, item, context);
                         if (const std::optional<int> number = ToReference(item, "PKG"))
                             numbers.push_back(*number);
                     }
                 } else {
                     return false;
                 }
                 return true;
             });
    // No number, because the key is missing or no item starts with PKG, makes the rule apply to
    // every package that follows: ReadPackage treats -1 as a match.
    if (numbers.empty())
        numbers.push_back(-1);
    if (m_config.m_checker)
        m_config.m_checker->CheckSection(*rule, blocking);
    auto& links = blocking ? m_config.m_blockingLinks : m_config.m_requiredLinks;
    // rule.get() has to be taken before the move below. The address stays valid when the owning
    // vector grows, since only the unique_ptr is relocated.
    links.push_back({rule.get(), numbers});
    (blocking ? m_config.m_blockingProducts : m_config.m_requiredProducts)
        .push_back(std::move(rule));
}

void CConfigReader::ReadAutostart(int, int)
{
    AutostartRecord record;
    const ValueContext context;
    ReadKeys("AUTOSTART", [&](const QString& key, const QString& value) {
        if (key == u"COMPONENTGUID" || key == u"PRODUCTGUID") {
            Value(key, value, context);
            (key == u"COMPONENTGUID" ? record.componentCode : record.productCode) = ToGuid(value);
        } else if (key == u"COMMANDLINE") {
            Value(key, value, context);
            record.commandLine = value;
        } else if (key == u"INCLUDEINREBOOT") {
            Value(key, value, context);
            record.includeInReboot = ToSwitch(value);
        } else {
            return false;
        }
        return true;
    });
    if (m_config.m_checker)
        m_config.m_checker->CheckSection(record);
    m_config.m_autostarts.push_back(record);
}

void CConfigReader::ReadTeaser(int, int)
{
    TeaserRecord record;
    const ValueContext context;
    const std::map<QString, int TeaserRecord::*> numbers = {
        {"GRAPHICID", &TeaserRecord::graphicId},
        {"GRAPHICID_RTL", &TeaserRecord::graphicIdRtl},
        {"TEXTID", &TeaserRecord::textId},
    };
    ReadKeys("TEASER", [&](const QString& key, const QString& value) {
        if (auto number = numbers.find(key); number != numbers.end()) {
            Number(key, value, context);
            record.*(number->second) = ToNumber(value);
        } else if (key == u"FONTCOLOR") {
            CInstallerConfig::ParseColor(record.fontColor, value);
            // Tells a given black from no colour at all, since ParseColor gives 0 for "0,0,0".
            record.fontColorGiven = true;
        } else if (key == u"FONTID") {
            Value(key, value, context);
            if (const std::optional<int> number = ToReference(value, "FONT"))
                record.fontNumber = *number;
        } else {
            return false;
        }
        return true;
    });
    if (m_config.m_checker)
        m_config.m_checker->CheckSection(record);
    m_config.m_teasers.push_back(record);
}

void CConfigReader::ReadWebUpdate(int, int)
{
    WebUpdateRecord& record = m_config.m_webUpdate;
    const ValueContext context;
    ReadKeys("WEB UPDATE", [&](const QString& key, const QString& value) {
        if (key == u"SERVER" || key == u"FILENAME") {
            Value(key, value, context);
            (key == u"SERVER" ? record.server : record.fileName) = value;
        } else if (key == u"TIMEOUT") {
            Number(key, value, context);
            record.timeout = ToNumber(value);
        } else {
            return false;
        }
        return true;
    });
    // Both are needed to switch the update on. enabled is never set to false here, so a value of
    // true from before stays.
    if (!record.server.isEmpty() && !record.fileName.isEmpty())
        record.enabled = true;
    if (m_config.m_checker)
        m_config.m_checker->CheckSection(record);
}

void CConfigReader::ReadInternal(int, int)
{
    ReadKeys("_INTERNAL", [this](const QString& key, const QString& value) {
        if (key != u"_INSTALLSOURCE")
            return false;
        Value(key, value, ValueContext());
        // The folder is kept by the payload, not by the configuration, so without a payload the
        // value is dropped. For a merge file this is how its source folder reaches
        // TakeInstallSource.
        if (m_config.m_payload)
            m_config.m_payload->SetSourceFolder(value);
        return true;
    });
}

// The checker hears about unknown keys here, but not about values, which ToSwitch alone judges.
void CConfigReader::ReadCleanCache(int, int)
{
    ReadKeys("CLEAN CACHE", [this](const QString& key, const QString& value) {
        const std::map<QString, bool CInstallerConfig::*> switches = {
            {"BEFOREINSTALLATION", &CInstallerConfig::m_cleanBeforeInstall},
            {"AFTERINSTALLATION", &CInstallerConfig::m_cleanAfterInstall},
            {"BEFOREUNINSTALLATION", &CInstallerConfig::m_cleanBeforeUninstall},
            {"AFTERUNINSTALLATION", &CInstallerConfig::m_cleanAfterUninstall},
        };
        const auto found = switches.find(key);
        if (found == switches.end())
            return false;
        m_config.*(found->second) = ToSwitch(value);
        return true;
    });
}

void CConfigReader::ReadFont(int, int)
{
    auto font = std::make_unique<FontRecord>();
    const ValueContext context;
    ReadKeys("FONT", [&](const QString& key, const QString& value) {
        const std::map<QString, int FontRecord::*> sizes = {
            {"SIZECAPTION", &FontRecord::sizeCaption},
            {"SIZEHEADING", &FontRecord::sizeHeading},
            {"SIZETEXT", &FontRecord::sizeText},
            {"SIZESMALLTEXT", &FontRecord::sizeSmallText},
            {"SIZETEASERTEXT", &FontRecord::sizeTeaserText},
        };
        if (key == u"TYPEFACENAME" || key == u"FILE") {
            Value(key, value, context);
            (key == u"FILE" ? font->fileName : font->typefaceName) = value;
        } else if (auto size = sizes.find(key); size != sizes.end()) {
            Number(key, value, context);
            (*font).*(size->second) = ToNumber(value);
        } else if (key == u"LANGUAGES") {
            for (const QString& item : ToList(value, true))
                font->languages.push_back(ToNumber(item));
        } else {
            return false;
        }
        return true;
    });
    // A font without a usable name is dropped before the checker's CheckSection sees it; 31
    // characters are still accepted, 32 are not.
    if (font->typefaceName.isEmpty() || font->typefaceName.size() > 31)
        return;
    if (m_config.m_checker)
        m_config.m_checker->CheckSection(*font);
    m_config.m_fonts.push_back(std::move(font));
}

void CConfigReader::ReadOsSupport(int, int)
{
    OsSupportRecord record;
    const ValueContext context{kOsSection};
    ReadKeys("OSSUPPORT", [&](const QString& key, const QString& value) {
        if (key == u"TARGETOS") {
            Value(key, value, context);
            // Trimmed on both sides for the comparison; an unknown name leaves targetOs alone and
            // is reported with the text as written.
            const int os = ToOs(withoutTrailingSpace(withoutLeadingSpace(value)));
            if (os != 0)
                record.targetOs = os;
            else if (m_config.m_checker)
                m_config.m_checker->OnInvalidValue(key, m_reader.GetLine(), value);
        } else if (key == u"TARGETSYSTEM") {
            Value(key, value, context);
            record.targetSystem = value == u"32" ? 1 : (value == u"64" ? 2 : 0);
        } else if (key == u"REQUIREDSPLEVEL") {
            Number(key, value, context);
            record.requiredSpLevel = ToNumber(value);
        } else {
            return false;
        }
        return true;
    });
    if (m_config.m_checker)
        m_config.m_checker->CheckSection(record);
    // Both parts are needed: with TARGETSYSTEM=16 targetSystem is 0 and the entry is left out,
    // although CheckSection has seen it.
    if (record.targetOs != 0 && record.targetSystem != 0)
        m_config.m_osSupport.push_back(record);
}

void CConfigReader::Finish()
{
    // The checker comes first, while the numbers and links collected from the sections are still
    // there.
    if (m_config.m_checker)
        m_config.m_checker->CheckConfiguration(m_config);
    m_config.m_addOnNumbers.clear();
    m_config.m_thirdPartyNumbers.clear();
    m_config.m_requiredLinks.clear();
    m_config.m_blockingLinks.clear();

    // Groups the packages and keeps the order of reading within a group. Main and hidden packages
    // form one group, so a hidden one read first stays first: external 1, hidden 2, main 3, add-on
    // 4 become 2, 3, 4, 1.
    std::deque<PackageRecord*> ordered;
    for (const auto& wanted :
         {std::vector<int>{kMainPackage, kHiddenPackage}, std::vector<int>{kAddOnPackage},
          std::vector<int>{kExternalPackage}}) {
        for (PackageRecord* package : m_config.m_packages) {
            if (std::ranges::find(wanted, package->kind) != wanted.end())
                ordered.push_back(package);
        }
    }
    // A package whose kind is in none of the groups would vanish from the list here, so a new kind
    // needs a place above.
    m_config.m_packages = std::move(ordered);
}

} // namespace installer
