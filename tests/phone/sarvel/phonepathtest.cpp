/*
 * Checks how phone paths are tidied, compared without case and joined, and which names and paths
 * are refused.
 */
#include "phone/phonepath.h"

#include <gtest/gtest.h>

using phone::PhonePath;

TEST(PhonePath, KeepsCaseButIgnoresIt)
{
    const PhonePath path(u"\\\\C:\\Data\\\\Clip.MP4\\");
    EXPECT_EQ(path.toString(), "\\\\C:\\Data\\Clip.MP4");
    EXPECT_EQ(path.suffix(), "MP4");
    EXPECT_TRUE(path == PhonePath(u"c:") / u"data\\clip.mp4");
    // Equal paths need equal hashes, or a hash table would miss a path spelled in another case.
    EXPECT_EQ(qHash(path), qHash(PhonePath(u"c:\\data\\clip.mp4")));
    EXPECT_TRUE(path.parent().contains(path));
    EXPECT_FALSE(PhonePath(u"C:\\Dat").contains(path));
    EXPECT_TRUE(PhonePath(u"\\").parent().isRoot());
}

TEST(PhonePath, RefusesNamesThatCouldLeadElsewhere)
{
    for (const char16_t* name : {u"", u" ", u".", u"..", u"a/b", u"a\\b", u"C:", u"a\nb", u"a*"})
        EXPECT_FALSE(PhonePath::isValidName(name));
    // Two leading dots are allowed within a longer name.
    EXPECT_TRUE(PhonePath(u"C:\\Видео\\..a").isValid());
    EXPECT_FALSE(PhonePath(u"C:\\Data\\..\\x").isValid());
}
