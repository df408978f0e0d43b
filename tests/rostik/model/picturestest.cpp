/*
 * Checks how a thumbnail is picked from MIME data, which file names count as pictures, and how a
 * label cuts text that is wider than itself. The picture test writes real files, wraps their paths
 * as URLs and asks two questions of the same data: can a thumbnail be decoded, and what size does
 * it get. The label test keeps one label throughout, so its steps depend on the text and width
 * left by the step before.
 */
#include "rostik/model/widgets/thumbnaildata.h"
#include "rostik/model/widgets/tooltiplabel.h"
#include "support/files.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

/// A picture file of that size, in the format of its suffix.
QString pictureFile(const QString& name, int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format argument alone decides the encoding, so name and content may disagree: a.gif
    // below holds PNG bytes.
    image.save(&buffer, format);
    return support::writeFile(name, bytes);
}

std::unique_ptr<QMimeData> withUrls(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(path.contains(u"://"_qs) ? QUrl(path) : QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

TEST(Pictures, TakeTheFirstLocalFileThatIsAPictureFittedIntoTheBox)
{
    // A PNG behind a suffix that contacts do not take is skipped, as is a file that does not load.
    const QString gif = pictureFile(u"a.gif"_qs, 10, 10, "PNG");
    const QString broken = support::writeFile(u"b.png"_qs, "not a picture");
    const QString tall = pictureFile(u"c.JPG"_qs, 200, 400, "JPG");
    const auto data = withUrls({u"http://example.com/d.png"_qs, gif, broken, tall});
    EXPECT_TRUE(canDecodeThumbnail(data.get()));
    // The expected sizes fit a box of 80 by 96. Here 96/400 is the tighter factor, so 200 x 400
    // becomes 48 x 96; below, 80/400 turns 400 x 100 into 80 x 20.
    EXPECT_EQ(thumbnailFromMimeData(data.get()).size(), QSize(48, 96));

    EXPECT_FALSE(canDecodeThumbnail(withUrls({gif}).get()));
    EXPECT_FALSE(canDecodeThumbnail(withUrls({u"http://example.com/d.png"_qs}).get()));
    EXPECT_TRUE(thumbnailFromMimeData(withUrls({gif, broken}).get()).isNull());
    EXPECT_FALSE(canDecodeThumbnail(nullptr));
    EXPECT_TRUE(thumbnailFromMimeData(nullptr).isNull());

    QMimeData image;
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    image.setImageData(wide);
    EXPECT_TRUE(canDecodeThumbnail(&image));
    EXPECT_EQ(thumbnailFromMimeData(&image).size(), QSize(80, 20));
}

TEST(Pictures, KnowTheirSuffixesWhateverTheirCase)
{
    for (const char* path : {"a.jpg", "a.JPEG", "b.c.jpe", "a.jfif", "a.Bmp", "a.png"})
        EXPECT_TRUE(isSupportedImageFile(QString::fromLatin1(path))) << path;
    // Only a suffix of the last path part counts: "png" has no dot, and in "/dir.png/file" the dot
    // belongs to the folder.
    for (const char* path : {"a.gif", "png", "a.png.txt", "/dir.png/file", ""})
        EXPECT_FALSE(isSupportedImageFile(QString::fromLatin1(path))) << path;
}

TEST(TooltipLabel, ShowsTheWholeTextAsItsTipOnlyWhenItIsCut)
{
    CTooltipLabel label;
    label.resize(60, 20);
    const QString longText = u"A name far too long for sixty pixels"_qs;
    label.setElidedText(longText);
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026)));
    EXPECT_EQ(label.toolTip(), longText);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);

    // A name that looks like markup is still shown as the text it is.
    const QString markup = u"<b>Bold</b> is what this far too long name is not"_qs;
    // Qt renders a tip that looks like markup as rich text, so the tip must be escaped; parsing it
    // as HTML has to give the name back.
    label.setElidedText(markup);
    QTextDocument tip;
    tip.setHtml(label.toolTip());
    EXPECT_EQ(tip.toPlainText(), markup);

    label.setElidedText(u"Ann"_qs);
    EXPECT_EQ(label.text(), u"Ann"_qs);
    EXPECT_TRUE(label.toolTip().isEmpty());

    // A pair that does not fit is refused whole, and the label keeps "Ann".
    EXPECT_FALSE(label.setLabelAndValue(u"Mobile"_qs, u"+358 40 123 4567 890"_qs));
    EXPECT_EQ(label.text(), u"Ann"_qs);
    label.resize(400, 20);
    EXPECT_TRUE(label.setLabelAndValue(u"Mobile"_qs, u"+358 40 123 4567 890"_qs));
    EXPECT_EQ(label.text(), u"Mobile: +358 40 123 4567 890"_qs);
}

} // namespace
