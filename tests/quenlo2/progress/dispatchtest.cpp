// The progress sink as other programs reach it: by member number, through its ProgID's factory.

#include "quenlo2/environment/environment.h"
#include "quenlo2/progress/progressdispatch.h"

#include "platform/automation/automationcodes.h"
#include "syncapi/progress3.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <gtest/gtest.h>

using namespace quenlo2;
using platform::Variant;

namespace {

// Holds the sink only by its automation interface, so each call passes through the member numbers
// and Variant arguments that another program would use.
class DispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        syncmodel::CEnvironmentControl& environment = GetEnvironmentControl();
        const auto* language = environment.LoadLanguageResources(u"Quenlo2"_qs);
        ASSERT_TRUE(language);
        environment.SetResourceLibraries(language, nullptr);
        syncdialogs::SetEnvironmentControl(&environment);
        sink = CreateProgressDispatch();
        ASSERT_TRUE(sink);
    }

    // The returned HResult tells whether the call itself was accepted; what the member answers
    // arrives separately in `result`.
    platform::HResult call(ProgressMember member, const QList<Variant>& arguments, Variant& result)
    {
        return sink->invoke(std::int32_t(member), arguments, result);
    }

    platform::ComponentPtr<platform::IAutomation> sink;
};

} // namespace

TEST_F(DispatchTest, MembersReachTheSinkWithTheirArgumentsAndAnswer)
{
    Variant result;
    // Unattended, without the main window: nothing is shown.
    ASSERT_EQ(call(ProgressMember::Init,
                   {std::int16_t(0x12), QString(), std::int16_t(0), QString()}, result),
              0);
    EXPECT_EQ(result.toInt32(), 0);
    EXPECT_EQ(call(ProgressMember::SetFriendlyName,
                   {std::int16_t(1), std::int16_t(0x10), u"Office PC"_qs}, result),
              0);
    // The name was set with the mask 0x10 and is asked for by type number: type 4 is bit 1 << 4 =
    // 0x10, so it is found.
    EXPECT_EQ(call(ProgressMember::GetFriendlyName, {std::int16_t(1), std::int16_t(4)}, result), 0);
    EXPECT_EQ(result.toText(), u"Office PC"_qs);
    EXPECT_EQ(call(ProgressMember::Aborted, {}, result), 0);
    EXPECT_FALSE(result.toBool());
    EXPECT_EQ(call(ProgressMember::LogEx,
                   {std::int16_t(0), 1, 2, 3, u"Title"_qs, u"One"_qs, u"Two"_qs}, result),
              0);
    EXPECT_EQ(result.toInt32(), 0);
    EXPECT_EQ(call(ProgressMember::Term, {}, result), 0);
}

TEST_F(DispatchTest, UnknownMembersAndWrongArgumentCountsAreRefused)
{
    Variant result;
    // Goes to invoke directly, since these numbers belong to no ProgressMember that call() could
    // take.
    EXPECT_EQ(sink->invoke(0, {}, result), platform::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(sink->invoke(26, {}, result), platform::DISP_E_MEMBERNOTFOUND);
    // SetStageText takes a stage and a text. With the text left out the call must fail by its
    // count, before a member reads an argument that is not there.
    EXPECT_EQ(call(ProgressMember::SetStageText, {std::int16_t(1)}, result),
              platform::DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call(ProgressMember::Init, {}, result), platform::DISP_E_BADPARAMCOUNT);
}
