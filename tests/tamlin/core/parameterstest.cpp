/*
 * Checks the parameter tree from single values up to shared use: text conversion, the types an
 * element accepts, sets reached by dotted paths and links, list names, observers, and access that
 * hands out copies. The tests build what they need as locals, so no state passes from one to
 * another. Observers are attached by address and must stay alive as long as notifications can
 * reach them.
 */
#include "tamlin/base/exception.h"
#include "tamlin/immcu.h"
#include "tamlin/parameters/parameterset.h"
#include "tamlin/unit/parameteraccess.h"

#include <gmock/gmock.h>

#include <cstring>

using namespace tamlin;
using testing::ElementsAre;
using Element = ParameterElement;

namespace {

struct Observer final : IParameterObserver
{
    explicit Observer(std::function<void()> reaction)
        : react(std::move(reaction))
    {}
    void parameterChanged(Element&) override { react(); }
    void setChanged(ParameterSet*) override { react(); }

    std::function<void()> react;
};

TEST(TextFormat, PrintsBothKindsOfTextAndKeepsOddBytes)
{
    // %s takes UTF-16 text and %hs 8-bit text. %#x shows the negative number by its 32-bit
    // pattern: 4294967296 - 2147467259 = 2147500037, which is 0x80004005.
    EXPECT_EQ(formatText("%s %hs %04d %#x %c %lu%%", u"wide", "nä", 7, -2147467259, 'z', 3),
              u"wide nä 0007 0x80004005 z 3%");
    // Bytes that are not valid UTF-8 must survive the way to UTF-16 and back. The last name is the
    // three-byte form of the lone surrogate U+DC80, which UTF-8 does not allow.
    for (const std::string name : {"tön 😀", "latin \xE9\xFF", "\xED\xB2\x80"})
        EXPECT_EQ(toUtf8(fromUtf8(name)), name);
}

TEST(ParameterElement, AssignsOnlyFittingTypes)
{
    Element handle;
    handle = 5;
    handle = u"text";
    EXPECT_EQ(handle.getType(), Element::INTEGER);
    EXPECT_EQ(handle.getIntegerValue(), 5);

    Element text(u"a long text");
    text = u"short";
    EXPECT_EQ(std::u16string(text.getStringValue()), u"short");
    // The size is that of the buffer made for the first text, 11 characters and the terminator at
    // 2 bytes each. A shorter text does not shrink it.
    EXPECT_EQ(text.getSize(), 24u);
    // Long text is cut: 8194 bytes are 4096 characters and the terminator, not the 5000 given.
    EXPECT_EQ(Element(std::u16string(5000, u'x')).getSize(), 8194u);
    EXPECT_EQ(Element(-2.7).getIntegerValue(), -2);

    Element bytes(nullptr, 8);
    EXPECT_FALSE(bytes.assign("0123456789", 10, Element::BYTE_BUFFER));
    EXPECT_TRUE(bytes.assign("0123", 4, Element::BYTE_BUFFER));
}

TEST(ParameterElement, FindsListEntriesAndKeyWords)
{
    Element head(Element::PARAMETER_LIST);
    head.addListElement(Element(1), KEY::width);
    head.addListElement(Element(2), KEY::height);
    EXPECT_EQ(head[KEY::height].getIntegerValue(), 2);
    // A missed lookup gives the list head itself and not null, so a caller finds a miss by
    // comparing addresses.
    EXPECT_EQ(&head[KEY::pitch], &head);
    EXPECT_TRUE(head.getListElement(KEY::width)->hasFlag(Element::CREATE_ON_SET));

    EXPECT_EQ(Element::getGlobalKey(u"config"), KEY(61));
    EXPECT_EQ(Element::getGlobalKey(u"Process"), KEY::none);
    EXPECT_EQ(KeyView(KEY(20007)), u"E0007");
    EXPECT_EQ(KeyView(KEY(7777)), u"<UNDEFINED>");
}

TEST(ParameterSet, FollowsActiveLinksOnly)
{
    ParameterSet root;
    ParameterSet& inner = root.createSubset(u"a").createSubset(u"b");
    inner.addInteger(u"n", 3);
    root.addSymlink(u"a.b", u"link");
    root.addSymlink(u"a.b", u"off").addFlags(Element::INACTIVE);
    // The link leads through itself, so following it has to end as not found instead of going
    // round forever.
    root.addSymlink(u"loop.x", u"loop");

    EXPECT_EQ(root.getInteger(u"link.n"), 3);
    EXPECT_EQ(root.getSubset(u"link.n"), &inner);
    Element::TYPE type = Element::NA;
    // The search starts at the root although it is called on inner, which is why the plain n below
    // is not found.
    EXPECT_EQ(inner.findFromRoot(u"link.n"), inner.getValuePtr(u"n", &type));
    EXPECT_EQ(type, Element::INTEGER);
    EXPECT_EQ(inner.findFromRoot(u"n"), nullptr);
    EXPECT_FALSE(root.contains(u"off.n"));
    EXPECT_FALSE(root.contains(u"loop"));
    EXPECT_EQ(std::u16string(root.copyParameter(u"link")->getStringValue()), u"a.b");
}

TEST(ParameterSet, AddsListItemsAndFindsThemByValue)
{
    ParameterSet root;
    ParameterSet& codes = root.createSubset(u"codes");
    // A plain value returns the set it was added to, while a subset element returns the newly made
    // set.
    EXPECT_EQ(&codes.addListParameter(Element(7), u"seven"), &codes);
    ParameterSet& added = codes.addListParameter(Element(Element::SUBSET), u"nested");
    EXPECT_EQ(added.key().text(), u"codes.E0001");
    // A key of its own replaces the E name and leaves out the LIST_ITEM flag, but the child still
    // counts. The next name is therefore E0003, after E0000, E0001 and width.
    EXPECT_EQ(&codes.addListParameter(Element(9), u"nine", KEY::width), &codes);
    // List names count every child.
    EXPECT_EQ(codes.addListElement(Element(11)).text(), u"codes.E0003");

    ASSERT_NE(codes.findElementByValue(9), nullptr);
    EXPECT_EQ(std::u16string(codes.findElementByValue(9)->getDescription()), u"nine");
    EXPECT_FALSE(codes.findElementByValue(9)->getFlags() & Element::LIST_ITEM);
    EXPECT_TRUE(codes.getParameter(u"E0000")->getFlags() & Element::LIST_ITEM);
    EXPECT_EQ(codes.findElementByValue(8), nullptr);

    codes.removeParameter(u"E0000");
    // Three children are left, and the name that their count gives is still taken.
    EXPECT_EQ(codes.listElementName().text(), u"E0004");
    EXPECT_EQ(codes.listElementName(12).text(), u"E0012");
    EXPECT_EQ(codes.listElementName(10000).text(), u"E10000");
}

TEST(ParameterSet, SetsNumbersByTheirTypes)
{
    ParameterSet set;
    set.addParameter(u"rate", Element(25.0));
    set.addInteger(u"range", 0);
    set.addInteger(u"fixed", 1).addFlags(Element::READ_ONLY);

    EXPECT_TRUE(set.setParameter(u"rate", Element(1.5)));
    EXPECT_EQ(set.getDouble(u"rate"), 1.5);
    EXPECT_TRUE(set.setParameter(u"rate", Element(2)));
    EXPECT_EQ(set.getDouble(u"rate"), 2.0);
    EXPECT_FALSE(set.setParameter(u"range", Element(1.5)));
    EXPECT_FALSE(set.setParameter(u"fixed", Element(2)));

    // An integer element can also carry a range, as two 32-bit numbers in its value storage.
    // Setting it must copy all eight bytes; the first four alone would lose the 2000.
    const std::uint32_t pair[] = {1000, 2000};
    Element packed(0);
    std::memcpy(packed.getValuePtr(), pair, sizeof pair);
    set.setParameter(u"range", packed);
    EXPECT_EQ(std::memcmp(set.copyParameter(u"range")->getValuePtr(), pair, sizeof pair), 0);
}

TEST(ParameterSet, RelatesAnElementToAKeyOrToTheSetItself)
{
    ParameterSet root;
    ParameterSet& audio = root.createSubset(u"codes").createSubset(u"audio");
    const struct
    {
        ParameterSet* set;
        const char16_t* relation;
        std::uint32_t kind;
        std::u16string expectedKey;
        std::uint32_t expectedKinds;
    } cases[] = {
        {&audio, u"formats", Element::ENUM_RELATION, u"formats", Element::ENUM_RELATION},
        {&audio, nullptr, Element::FIXED_RELATION | Element::READ_ONLY, u"codes.audio",
         Element::FIXED_RELATION},
        {&root, nullptr, Element::BIND_RELATION, u"$", Element::BIND_RELATION},
    };
    for (const auto& each : cases) {
        Element element(1);
        // The element begins with a relation, which shows that the key is replaced while the
        // earlier kind stays beside the new one.
        element.setRelation(u"earlier", Element::RANGE_RELATION);
        each.set->setElementRelation(element, each.kind, each.relation);
        ASSERT_NE(element.getRelationKey(), nullptr);
        EXPECT_EQ(std::u16string(element.getRelationKey()), each.expectedKey);
        // Kinds are added to those the element has, and nothing but kinds is taken.
        EXPECT_EQ(element.getFlags() & ~0xFFFFu, Element::RANGE_RELATION | each.expectedKinds);
    }
}

TEST(ParameterSet, CopiesItsValuesWithoutTheSubsetsBelow)
{
    ParameterSet root;
    ParameterSet& unit = root.createSubset(u"unit");
    unit.addInteger(u"width", 176);
    unit.createSubset(u"inner").addInteger(u"x", 1);
    unit.addSubsetReference(root.createSubset(u"shared"));

    ParameterMap elements;
    elements.emplace(u"stale", Element(9));
    unit.copyElementsTo(elements);

    std::vector<std::u16string> names;
    for (const auto& [name, element] : elements)
        names.push_back(name);
    EXPECT_THAT(names, ElementsAre(u"inner", u"shared", u"width"));
    EXPECT_EQ(elements.at(u"width").getIntegerValue(), 176);
    for (const char16_t* name : {u"inner", u"shared"}) {
        EXPECT_EQ(elements.at(name).getType(), Element::SUBSET);
        // A subset, owned or referenced, is named in the copy but cannot be reached through it.
        EXPECT_EQ(elements.at(name).getSet(), nullptr);
    }

    // The copies are the caller's: neither changing nor dropping them reaches the set.
    elements.at(u"width") = 5;
    elements.clear();
    EXPECT_EQ(unit.getInteger(u"width"), 176);
    EXPECT_EQ(unit.getInteger(u"inner.x"), 1);
    EXPECT_NE(unit.findSubset(u"shared"), nullptr);
}

TEST(ParameterSet, NotifiesTheLatestObserverFirstAndOnlyForMarkedParameters)
{
    ParameterSet root;
    ParameterSet& set = root.createSubset(u"set");
    set.addInteger(KEY::stop, 0);
    std::vector<int> calls;
    Observer whole([&] { calls.push_back(1); });
    Observer single([&] { calls.push_back(2); });
    set.attachObserver(&whole);
    set.attachObserver(&single, KEY::stop);

    set.changeInteger(KEY::stop, 1);
    set.notify();
    // The change of stop calls single and then whole, which gives 2, 1. The plain notify marks no
    // parameter, so single is left out and whole adds the last 1.
    EXPECT_THAT(calls, ElementsAre(2, 1, 1));

    // Observers cannot be attached or detached from inside a notification. Each attempt throws,
    // and the exception comes out of notify to its caller.
    whole.react = [&] { set.attachObserver(&single); };
    EXPECT_THROW(set.notify(), CriticalException);
    whole.react = [&] { set.detachObserver(&single, KEY::stop); };
    EXPECT_THROW(set.notify(), FatalException);
}

TEST(ParameterSet, ServesDescentAndLinksFromTwoThreads)
{
    ParameterSet root;
    root.addInteger(u"n", 1);
    ParameterSet& child = root.createSubset(u"child");
    child.addSymlink(u"n", u"up");
    // This thread goes from child through the link up to root, while the loop below comes down
    // from root to child, so locks taken in the order of the walk could block both. The jthread is
    // declared after root and joins before the sets are destroyed.
    const std::jthread other([&] {
        for (int i = 0; i < 20000; ++i)
            child.setInteger(u"up", i);
    });
    for (int i = 0; i < 20000; ++i)
        ASSERT_GE(root.getInteger(u"child.up"), 0);
}

TEST(ParameterAccess, ForgetsTheCopiesThatComeBack)
{
    ParameterSet root;
    root.addInteger(u"n", 1);
    ParameterAccess access(nullptr, root);
    for (int round = 0; round < 100; ++round) {
        // A copy is the caller's until free takes it back. The count must return to zero, or each
        // round would leave one more on record.
        ParameterElement* copy = nullptr;
        ASSERT_EQ(access.get(u"n", &copy), IMMCU::ERROR_NONE);
        ASSERT_EQ(access.free(copy), IMMCU::ERROR_NONE);
    }
    EXPECT_EQ(access.handedOutCount(), 0u);

    ParameterElement* kept = nullptr;
    access.get(u"n", &kept);
    EXPECT_EQ(access.handedOutCount(), 1u);
    EXPECT_EQ(access.free(kept), IMMCU::ERROR_NONE);
}

} // namespace
