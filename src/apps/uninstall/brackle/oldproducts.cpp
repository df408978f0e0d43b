#include "uninstall/brackle/oldproducts.h"

#include "platform/registry.h"

namespace uninstall {
namespace {

const QString kUninstallKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");

constexpr qsizetype kLongestValue = 16383;
constexpr qsizetype kLongestKeyName = 255;

constexpr const char* kOldDisplayNames[] = {
    "Kavrel Harvane",
    "Kavrel PC Suite",
    "Kavrel Phone Manager",
    "Kavrel Cable Connect",
};

const QString kSuiteMajor = QStringLiteral("6");
const QString kSuiteMinor = QStringLiteral("70");

struct Group
{
    std::vector<const char*> productCodes;
    std::vector<Dialog> dialogs;
};

const Dialog kSprintfBox{"SprintfBox-0", {"Result=1"}};
const Dialog kFinishReboot{"SdFinishReboot-0", {"Result=1", "BootOption=0"}};
const Dialog kWelcomeMaintenance{"SdWelcomeMaint-0", {"Result=303"}};
const Dialog kAfterUninstall{"AfterUninstallDialog-0", {"Result=2"}};

/// Tried in this order; the first group that holds the code decides.
const std::vector<Group>& groups()
{
    static const std::vector<Group> all = {
        {{"{14400818-FDDF-45D1-9C69-B4EEAA785F95}"}, {kSprintfBox, kFinishReboot}},
        {{"{172EE9D0-AB46-4056-897A-7040C4D6DE4A}", "{D897BB42-9EB9-4032-9832-C884F86F79C6}",
          "{ED23DDCA-7582-4061-9FC0-354E4913AEDF}", "{0082954D-7328-4A18-9524-413B5A64E823}",
          "{B8D57AEB-841A-415F-9331-13DDF09BD3F2}", "{8862949D-A611-4D1A-9475-01DF8A47480A}"},
         {kWelcomeMaintenance, kSprintfBox, kFinishReboot}},
        {{"{E3925067-DA58-49E9-B2ED-4F1882EEB644}", "{0090475D-A698-44E7-8984-FC86B87B0D41}",
          "{6AEF7E9D-C372-4411-9850-3BD0F5159B9D}", "{CE912BC2-06CB-427D-80FE-8C24CA21A8CC}",
          "{60895057-CB8E-4E67-8154-5F62FCA91388}", "{8E155EF3-5FD0-49E8-B1F3-19807D547530}",
          "{726ED350-EBE3-41A6-A2D2-4D5D7316D614}", "{3901EE03-636E-43EC-8640-C347B847465F}",
          "{9D53CC39-7680-40D9-BC31-80AEC9B18C74}", "{D33B4A21-BD54-40E5-8FF8-C6A7B6FA7AC2}",
          "{5DD9AAE6-46F4-40A7-8395-881BF81AF066}", "{53A1A454-079F-4326-A643-FBAB68DE5FB4}",
          "{427747E2-AE12-4132-8970-70D3CC26D108}", "{E9886CC0-4E5D-43B7-B47A-92E33001803F}"},
         {kSprintfBox, kAfterUninstall}},
        {{"{4D6183C0-005C-4B1F-8261-4B0F71F1C4A5}", "{0D09E359-0C98-4D93-B6F9-1FF68ED4B27C}"},
         {kSprintfBox, kAfterUninstall}},
    };
    return all;
}

/// A value that can be read as text of the size that the entry allows.
std::optional<QString> readValue(const QString& key, const char* name)
{
    const auto value = platform::Registry::machine().string(key, QString::fromLatin1(name));
    if (!value || value->toUtf8().size() > kLongestValue)
        return std::nullopt;
    return value;
}

} // namespace

bool isBelowSuiteVersion(const QString& displayVersion)
{
    const QString major = displayVersion.section(u'.', 0, 0);
    bool isNumber = false;
    const qulonglong number = major.toULongLong(&isNumber);
    if (!isNumber)
        return displayVersion.toUtf8() < (kSuiteMajor + '.' + kSuiteMinor).toUtf8();
    if (number != kSuiteMajor.toULongLong())
        return number < kSuiteMajor.toULongLong();
    const QString rest =
        displayVersion.contains(u'.') ? displayVersion.section(u'.', 1) : QString();
    return rest.toUtf8() < kSuiteMinor.toUtf8();
}

bool isOldProduct(const QString& displayName, const QString& displayVersion)
{
    const bool named = std::ranges::any_of(kOldDisplayNames, [&](const char* name) {
        return displayName.contains(QLatin1String(name));
    });
    return named && isBelowSuiteVersion(displayVersion);
}

QString productCodeOf(const QString& keyName)
{
    const qsizetype brace = keyName.indexOf(u'{');
    return brace < 0 ? QString() : keyName.mid(brace);
}

std::vector<OldProduct> findOldProducts()
{
    std::vector<OldProduct> found;
    const platform::Registry machine = platform::Registry::machine();
    if (!machine.hasKey(kUninstallKey))
        return found;
    for (const QString& name : machine.subkeys(kUninstallKey)) {
        if (name.size() > kLongestKeyName)
            continue;
        const QString key = kUninstallKey + '\\' + name;
        const auto displayName = readValue(key, "DisplayName");
        const auto displayVersion = readValue(key, "DisplayVersion");
        const auto uninstallString = readValue(key, "UninstallString");
        if (displayName && displayVersion && uninstallString
            && isOldProduct(*displayName, *displayVersion))
            found.push_back({productCodeOf(name), *uninstallString});
    }
    return found;
}

std::optional<std::vector<Dialog>> responseDialogsFor(const QString& productCode)
{
    for (const Group& group : groups()) {
        for (const char* code : group.productCodes) {
            if (productCode.contains(QLatin1String(code)))
                return group.dialogs;
        }
    }
    return std::nullopt;
}

} // namespace uninstall
