/*
 * Maps result numbers to sentences for the user through a fixed table that is searched from the
 * top.
 */
#include "platform/msi/resulttext.h"

#include "platform/msi/results.h"

#include <utility>

namespace platform::msi {
namespace {

// Results that report no failure, such as kSuccess, kNoMoreItems and kRebootRequired, have no
// entry, so a caller gets an empty text for them. A new failure code needs a line here to be
// explained to the user. Should a code appear twice, the first entry wins.
constexpr std::pair<std::uint32_t, const char*> kTexts[] = {
    {kInvalidHandle, "The installation lost track of a package that it had opened."},
    {kNotEnoughMemory, "There is not enough memory for the installation."},
    {kInvalidParameter, "The installation was given a value that it cannot use."},
    {kUserExit, "The installation was cancelled."},
    {kInstallFailure,
     "A step of the installation failed. What it had changed on this computer was put back."},
    {kUnknownProduct, "That product is not installed on this computer."},
    {kUnknownComponent, "That part of the product is not installed."},
    {kUnknownProperty, "The installation asked for a setting that the package does not have."},
    {kBadConfiguration, "The record of the installed product is damaged."},
    {kSourceAbsent, "The files that the product was installed from are no longer there."},
    {kAlreadyRunning, "Another installation is running. Let it finish, then try again."},
    {kPackageOpenFailed, "The installation package cannot be opened."},
    {kPackageInvalid, "The installation package asks for steps that cannot be carried out here."},
    {kTransformFailure, "The language changes of the package cannot be applied."},
    {kPatchOpenFailed, "The update package cannot be opened."},
    {kProductVersion, "Another version of this product is installed already."},
    {kInvalidCommandLine, "The command line of the installation is not valid."},
};

} // namespace

QString resultText(std::uint32_t result)
{
    // For 1602 the search stops at the kUserExit entry and returns its sentence; 3010 matches
    // nothing and falls through to the empty string.
    for (const auto& [code, text] : kTexts) {
        // The texts are read as Latin-1, so they have to stay within ASCII to come out right
        // whatever the source encoding.
        if (code == result)
            return QString::fromLatin1(text);
    }
    return {};
}

} // namespace platform::msi
