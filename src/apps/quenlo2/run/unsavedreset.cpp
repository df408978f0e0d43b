/*
 * Turns a storage error code into a message of three parts: the reset was not saved, what happened
 * to the file, and what to do. The code is reduced to a failure kind, which picks a pair of string
 * ids; the texts come from the language resources, and without those the result is empty.
 */
#include "quenlo2/run/unsavedreset.h"

#include "quenlo2/environment/environment.h"

#include "platform/resources/formatmessage.h"
#include "platform/resources/resourcemodule.h"
#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/text/failurekind.h"

#include <algorithm>
#include <array>

namespace quenlo2 {

namespace {

using syncmodel::FailureKind;

constexpr std::uint32_t kStringResetNotSaved = 20243;

/// What happened to the file, and what the user can do about it.
struct ReasonWords
{
    FailureKind kind;
    std::uint32_t happened;
    std::uint32_t remedy;
};

constexpr auto kReasonWords = std::to_array<ReasonWords>({
    {FailureKind::AccessDenied, 20244, 20245},
    {FailureKind::NotFound, 20246, 20247},
    {FailureKind::DiskFull, 20248, 20249},
    {FailureKind::InUse, 20250, 20251},
    {FailureKind::NoMemory, 20252, 20253},
    {FailureKind::Damaged, 20254, 20255},
    {FailureKind::DiskFault, 20256, 20257},
});
// Stands outside the table and serves kinds that have no row there.
constexpr ReasonWords kNotWritten = {FailureKind::Other, 20258, 20259};

// The reference stays valid, as both the table and the fallback are constants that last for the
// whole program. A full disk, for example, gives 20248 and 20249.
const ReasonWords& reasonWordsOf(std::int32_t code)
{
    const auto found =
        std::ranges::find(kReasonWords, syncmodel::failureKindOf(code), &ReasonWords::kind);
    return found == kReasonWords.end() ? kNotWritten : *found;
}

} // namespace

QString UnsavedResetText(const QString& path, std::int32_t code)
{
    const platform::ResourceModule* language = GetEnvironmentControl().LoadLanguageResources();
    if (!language)
        return {};
    const auto text = [language](std::uint32_t id) {
        return language->string(id).value_or(QString());
    };
    const ReasonWords& reason = reasonWordsOf(code);
    return platform::formatMessage(text(kStringResetNotSaved), path, text(reason.happened),
                                   text(reason.remedy));
}

} // namespace quenlo2
