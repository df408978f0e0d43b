/*
 * Checks the style plugins as a whole: the keys they answer to, the pictures they carry and
 * whether their gallery pages paint quietly. The picture tests load the plugins first, then
 * collect names from style sheets, from source files or by wildcard, and try to read what the
 * names lead to. The last test installs the styles one after another in both layout directions and
 * listens for Qt warnings.
 */
#include "looks/gallery/pages/pages.h"
#include "looks/styles/styletest.h"
#include "support/qtmessages.h"

#include <QDirIterator>
#include <QImageReader>
#include <QRegularExpression>

namespace looks {
namespace {

using Bundles = StyleTest;

// Returns the first capture group of every match in the file, in order and with duplicates. A file
// that can't be opened is recorded as a failure and yields an empty list, so the calling test goes
// on.
QStringList capturesIn(const QString& path, const QRegularExpression& pattern)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    QStringList captures;
    for (auto matches = pattern.globalMatch(QString::fromUtf8(file.readAll())); matches.hasNext();)
        captures.append(matches.next().captured(1));
    return captures;
}

TEST_F(Bundles, TheFactoryKnowsEachKeyInAnyCase)
{
    const std::pair<QString, const char*> styles[] = {{"CorvixTheme", "CCorvixStyle"},
                                                      {"QellStyle", "QellStyle"},
                                                      {"TreskStyle", "CTresk4Style"}};
    for (const auto& [key, className] : styles) {
        // For the first key this tries "CorvixTheme", "CORVIXTHEME" and "corvixtheme".
        for (const QString& spelling : {key, key.toUpper(), key.toLower()}) {
            const std::unique_ptr<QStyle> style(createStyle(spelling));
            ASSERT_TRUE(style) << qPrintable(spelling);
            EXPECT_STREQ(style->metaObject()->className(), className);
        }
    }
    // The key is not the class name without its first letter: such a name gets no style.
    EXPECT_EQ(createStyle("CorvixStyle"), nullptr);
}

TEST_F(Bundles, EveryUrlOfTheSheetsIsAPicture)
{
    // Resources compiled into a plugin are registered when it loads, so this has to come before
    // the sheets are looked up.
    ASSERT_EQ(loadAllPlugins(), 8);
    const QStringList sheets = resourceFiles().filter(".qss");
    EXPECT_EQ(sheets.size(), 4);
    for (const QString& sheet : sheets) {
        // The quote is optional and stays out of the capture: url("a.png") and url(a.png) both
        // give a.png.
        for (const QString& url : capturesIn(sheet, QRegularExpression(R"(url\("?([^")]+))")))
            EXPECT_FALSE(QImage(url).isNull()) << qPrintable(url);
    }
}

TEST_F(Bundles, EveryPictureThatTheSourcesNameInFullExists)
{
    loadAllPlugins();
    // Matches whole string literals, so ":/tray/Images/icon_web.png" is taken by the last
    // alternative. A name containing a percent sign is passed over, since a placeholder in it
    // would have to be filled before it named a picture.
    const QRegularExpression path(
        R"re("(:/(?:Resources|CorvixThemes|Rostik|ContactEditor|\{[^}]+\}|\w+/Images)/[^"%]+\.png)")re");
    for (QDirIterator files(SOURCE_DIR, {"*.cpp", "*.h"}, QDir::Files,
                            QDirIterator::Subdirectories);
         files.hasNext();) {
        // next() moves the iterator on, so filePath() in the message below names the file just
        // searched.
        for (const QString& name : capturesIn(files.next(), path))
            EXPECT_FALSE(QImage(name).isNull()) << qPrintable(name + " in " + files.filePath());
    }
}

TEST_F(Bundles, ThePicturesThatMetricsDeriveFromKeepTheirSizes)
{
    loadAllPlugins();
    const std::pair<const char*, QSize> sizes[] = {
        {"header-background-*", {1, 18}},
        {"connectivity-button-middle-*", {4, 25}},
        {"connectivity-button-[lr]*", {10, 25}},
        {"launcher-button-*", {10, 26}},
        {"zoom-slider-minus*", {6, 13}},
        {"zoom-slider-plus*", {9, 17}},
        {"volume-slider-icon*", {9, 10}},
        {"slider-handle*", {10, 10}},
        {"*slider-background*", {11, 4}},
        {"videobar-*", {7, 17}},
        {"scrollbar-background-*", {11, 11}},
        {"scrollbar-[uds]*", {11, 12}},
        {"navigation-button-first-*", {16, 25}},
        {"navigation-button-middle-*", {16, 23}},
        {"navigation-button-last-*", {16, 24}},
        {"checkbox-*", {20, 20}},
        {"radiobutton-*", {20, 20}},
        {"titlebar-minimize-*", {27, 18}},
        {"titlebar-maximize-*", {25, 18}},
        {"titlebar-restore-*", {25, 18}},
        {"titlebar-close-button-[nph]*", {43, 18}},
        {"titlebar-close-button-onlyone-*", {45, 18}},
        {"videoeditor-button*", {26, 26}},
        {"button-*", {50, 50}},
        {"tabbar-tab-selected*", {63, 24}},
        {"dialog-background*", {433, 50}},
    };
    for (const auto& [pattern, size] : sizes) {
        const QFileInfoList files =
            QDir(":/CorvixThemes/CorvixTheme/images").entryInfoList({pattern});
        // Without this check a pattern that matches nothing would pass, as the loop below would
        // have no files to compare.
        EXPECT_FALSE(files.isEmpty()) << pattern;
        for (const QFileInfo& file : files)
            EXPECT_EQ(QImageReader(file.filePath()).size(), size) << qPrintable(file.fileName());
    }
}

TEST_F(Bundles, EveryGalleryPagePaintsWithoutAWarning)
{
    // Created before the first style is installed, so that warnings from installing and from
    // building a page count too.
    const support::QtMessages messages;
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QApplication::setLayoutDirection(direction);
        for (const char* key : {"TreskStyle", "QellStyle", "CorvixTheme"}) {
            // The style goes in before the page is created, so the page's widgets are built under
            // it.
            install(key);
            // Grabbing renders the page without showing it, which is enough to run the painting
            // code.
            EXPECT_FALSE(createPage(key)->grab().isNull());
        }
    }
    EXPECT_EQ(messages.warnings().join('\n').toStdString(), "");
}

} // namespace
} // namespace looks
