/*
 * Reads groups of a unit's parameters into a map and writes them back, first with a real
 * conversion unit and then with arguments that have to be refused. The first test goes from the
 * list of configuration contexts to the settings of one of them, building the second key from a
 * name found in the first map.
 */
#include "recordingunit.h"

#include "support/media.h"
#include "tamlin/parametermap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using tamlin::IMMCU;
using tamlin::ParameterElement;
using tamlin::ParameterMap;

namespace {

// A missing description becomes an empty string, since a std::u16string must not be built from a
// null pointer.
std::u16string descriptionOf(const ParameterElement& element)
{
    return element.getDescription() ? element.getDescription() : u"";
}

} // namespace

TEST(ParameterMap, ReadsAConversionAndSetsItBack)
{
    const QString source = support::makeTone("tone.wav", 2);
    RecordingUnit unit(IMMCU::PROCESS_TYPE_CONVERT);
    ASSERT_EQ(unit->open(reinterpret_cast<const char16_t*>(source.utf16())), IMMCU::ERROR_NONE);

    ParameterMap contexts;
    ASSERT_EQ(tamlin::ReadParameterList(&*unit, u"process.configurationContext", contexts),
              IMMCU::ERROR_NONE);
    std::vector<std::u16string> descriptions;
    for (const auto& [name, element] : contexts)
        descriptions.push_back(descriptionOf(element));
    EXPECT_THAT(descriptions, testing::Contains(u"AMR"));

    const auto amr = std::find_if(contexts.begin(), contexts.end(), [](const auto& entry) {
        return descriptionOf(entry.second) == u"AMR";
    });
    // The map holds names relative to the key it was read from, so the parent key has to be put in
    // front again to reach the entry's own settings.
    const std::u16string key = u"process.configurationContext." + amr->first;
    ParameterMap settings;
    ASSERT_EQ(tamlin::ReadParameterList(&*unit, key.c_str(), settings), IMMCU::ERROR_NONE);
    ASSERT_TRUE(settings.contains(u"audioBitrate"));
    // The values go back unchanged, so the unit has to accept what it has just reported.
    EXPECT_EQ(tamlin::WriteParameterList(&*unit, key.c_str(), settings), IMMCU::ERROR_NONE);
}

TEST(ParameterMap, RefusesWithoutUnitOrValues)
{
    ParameterMap values;
    EXPECT_EQ(tamlin::ReadParameterList(nullptr, u"process", values), IMMCU::ERROR_INVALID_PARAM);
    // The list has an entry, so only the null unit can be the reason for the refusal. The next
    // write turns this round, with a real unit and an empty map.
    EXPECT_EQ(tamlin::WriteParameterList(nullptr, u"process", {{u"a", ParameterElement(1)}}),
              IMMCU::ERROR_INVALID_PARAM);
    RecordingUnit unit(IMMCU::PROCESS_TYPE_CONVERT);
    EXPECT_EQ(tamlin::WriteParameterList(&*unit, u"process.segments", values),
              IMMCU::ERROR_INVALID_PARAM);
    EXPECT_NE(tamlin::ReadParameterList(&*unit, u"process.nothing", values), IMMCU::ERROR_NONE);
    // Neither of the failed reads may leave entries behind.
    EXPECT_TRUE(values.empty());
}
