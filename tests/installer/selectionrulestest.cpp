/*
 * Checks how CInstallerMsi decides whether a required product will be present, with configurations
 * parsed from text in memory. Each case fills two versions into the same text, marks which
 * packages are selected, and asks about the main package.
 */
#include "textfiles.h"

#include "installer/config/installerconfig.h"
#include "installer/config/linereader.h"
#include "installer/services/installermsi.h"

#include <gtest/gtest.h>

using namespace installer;
using installertest::utf16;

namespace {

std::unique_ptr<CInstallerConfig> parse(const QString& text)
{
    auto config = std::make_unique<CInstallerConfig>(nullptr);
    CLineReader reader(utf16(text));
    config->Parse(reader);
    return config;
}

// Indexes start at 0, so PKG1 is 0. The record is the configuration's own: a change made through
// the pointer is seen by the rules, and the pointer must not outlive the configuration. An index
// that yields no record gives null.
PackageRecord* package(CInstallerConfig& config, int index)
{
    PackageRecord* record = nullptr;
    config.GetPackage(index, record);
    return record;
}

} // namespace

TEST(SelectionRules, ARequiredProductIsPresentWhenTheFirstPackageOfItThatThisRunInstallsFits)
{
    // PKG2 and PKG3 share the upgrade code that PKG1 requires in version 2 or later, so either
    // could satisfy it; %1 and %2 are their versions.
    const QString packages =
        "[GENERAL]\nMAINPACKAGE=PKG1\nADDONPACKAGES=PKG2,PKG3\n"
        "[REQUIRED PRODUCT]\nUPGRADECODE={CCCC}\nVERSIONMIN=2\nAFFECTEDPKGS=PKG1\n"
        "[PKG 1]\nPACKAGENAME=main.msi\nVERSION=7.0\n"
        "[PKG 2]\nPACKAGENAME=old.msi\nUPGRADECODE={CCCC}\nVERSION=%1\n"
        "[PKG 3]\nPACKAGENAME=new.msi\nUPGRADECODE={CCCC}\nVERSION=%2\n";
    const struct
    {
        const char* first;
        bool firstSelected;
        const char* second;
        bool present;
    } cases[] = {
        {"1.0", false, "3.0", true},  // a package that is not installed is passed over
        {"1.0", true, "3.0", false},  // the first selected one decides, though it is too old
        {"2.0", true, "1.0", true},   // the minimum itself is enough
        {"2.0", false, "1.0", false}, // nothing selected fits
    };
    CInstallerMsi msi(nullptr, false);
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.first) + (each.firstSelected ? " chosen, " : ", ")
                     + each.second);
        const auto config = parse(packages.arg(each.first, each.second));
        // Guards the lines below, which use the records without a null check.
        ASSERT_EQ(config->GetPackageCount(), 3u);
        package(*config, 1)->selected = each.firstSelected;
        package(*config, 2)->selected = true;
        // In the last case PKG2 has a fitting 2.0 but is not selected, and the selected PKG3 has
        // only 1.0, so the answer is false.
        EXPECT_EQ(msi.RequiredProductsPresent(package(*config, 0), config.get()), each.present);
    }
}
