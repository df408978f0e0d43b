/*
 * Runs single conversions from a source file to a destination and compares what comes out with the
 * record that ordered them. In the tests of pictures, sounds and clips, `describe` usually fills a
 * record from a freshly made source, the test changes options on it, and `convert` returns the
 * result flag, the bytes, the error codes and the temporary files that were removed. The target
 * name and MIME type are read from the record after the conversion. Two tests put the operation
 * under the progress dialog and keep their own destination buffer. Business cards and untouched
 * originals use records built by hand.
 */
#include "conversionfixture.h"

#include "support/files.h"
#include "support/media.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/surroundings.h"
#include "support/wait.h"
#include "tamlin/immcu.h"
#include "tessaly/conversion/conversiondata_businesscard.h"
#include "tessaly/conversion/conversiondata_image.h"
#include "tessaly/conversion/conversiondata_music.h"
#include "tessaly/conversion/conversiondata_video.h"
#include "tessaly/conversion/conversionoperation.h"
#include "tessaly/conversion/conversionoperation_media.h"
#include "tessaly/conversion/conversionprogressdialog.h"
#include "tessaly/model/utils/utils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPushButton>

using namespace conversiontest;

namespace {

// The colours change from pixel to pixel, so the JPEG size reacts clearly to the quality; a flat
// picture would shrink to little at any setting. Each channel wraps at 256: pixel (300, 2) gets
// red 44, green 2 and blue 600 % 256 = 88. The suffix of `name` decides the file format, since
// `save` is given none.
QString writePhoto(const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    }
    const QString path = support::scratchPath(name);
    // Has to be an EXPECT: the fatal ASSERT macros return without a value and do not compile in a
    // function that returns one. After a failed save the path is still handed on.
    EXPECT_TRUE(image.save(path));
    return path;
}

double seconds(const support::Probe& probe)
{
    return probe.seconds;
}

// Accepts a value given as a JSON string or as a number, so "8000" and 8000 compare alike. A key
// that is absent reads as "0", not as an empty text. Numbers keep six significant digits, which is
// enough for widths and heights.
QString text(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString::number(value.toDouble());
}

/// A card with a small photo and two dates.
QByteArray cardWithPhoto()
{
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QByteArray png;
    // The buffer writes straight into `png`, and the image writer opens it by itself. The save
    // must come before `toBase64`, or the card would carry an empty photo.
    QBuffer buffer(&png);
    photo.save(&buffer, "PNG");
    // The empty line after the base64 data ends the photo's value in a version 2.1 card; END would
    // otherwise run into it.
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;Anna\r\nFN:Anna Smith\r\n"
           "TEL;CELL:+358401234567\r\nEMAIL;INTERNET:anna@example.com\r\n"
           "BDAY:1980-05-12\r\nX-ANNIVERSARY:2005-06-18\r\n"
           "PHOTO;ENCODING=BASE64;TYPE=PNG:"
           + png.toBase64() + "\r\n\r\nEND:VCARD\r\n";
}

/// Every property but the photo, as vobject reads it, one per line and sorted.
QByteArray propertiesBesidesPhoto(const QByteArray& card)
{
    // Sorting makes the comparison independent of the order of the properties. VERSION is dropped
    // together with PHOTO, so a changed version would not show up here. The values are compared
    // after parsing, so different line folding does not count as a difference.
    const auto result =
        support::runPython("import sys, vobject\n"
                           "card = vobject.readOne(open(sys.argv[1], encoding='utf-8').read())\n"
                           "lines = sorted(f'{c.name}={c.value}' for c in card.getChildren()\n"
                           "               if c.name not in ('PHOTO', 'VERSION'))\n"
                           "print('\\n'.join(lines))\n",
                           {support::writeFile("card.vcf", card)});
    // Two failed runs could both print nothing and then compare equal, so the exit code is checked
    // on its own, with the script's error output in the message.
    EXPECT_EQ(result.exitCode, 0) << result.errors.constData();
    return result.output;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ConversionOperations : public ConversionTest
{
};

} // namespace

TEST_F(ConversionOperations, FitALargePictureIntoAJpegOfTheChosenQuality)
{
    const QString source = writePhoto("photo.png", {3000, 2000});
    auto record = describe<CMEE_ConversionData_Image>(0, source);
    const Outcome good = convert(source, *record);
    ASSERT_TRUE(good.result);
    EXPECT_EQ(record->targetName, "photo.jpg");
    EXPECT_EQ(record->mimeType, "image/jpeg");
    QImageReader reader(save(good, *record));
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size().width(), 640);
    // The width goes from 3000 to 640, so the height becomes 2000 * 640 / 3000 = 426.67. One pixel
    // of tolerance allows for either rounding.
    EXPECT_NEAR(reader.size().height(), 427, 1);

    // Source and record stay the same and only the quality changes, so the difference in size can
    // come from nothing else. The poorer file must stay below three quarters of the better one:
    // against 100000 bytes, below 75000.
    record->quality = 10;
    const Outcome poor = convert(source, *record);
    ASSERT_TRUE(poor.result);
    EXPECT_LT(poor.bytes.size(), good.bytes.size() * 3 / 4);
}

TEST_F(ConversionOperations, KeepAPicturesNameAndSizeWhereNothingChanges)
{
    const QString source = writePhoto("small.jpg", {200, 100});
    auto record = describe<CMEE_ConversionData_Image>(0, source);
    // The size is kept by this explicit choice. With JPEG going to JPEG, the name needs no new
    // suffix either.
    record->resolutionChoice = CMEE_ConversionData_Image::OriginalSize;
    const Outcome outcome = convert(source, *record);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(record->targetName, "small.jpg");
    EXPECT_EQ(QImage::fromData(outcome.bytes).size(), QSize(200, 100));

    // The same record now asks for BMP as its output, which is refused with exactly one error
    // code.
    record->format = CMEE_ConversionUtils::kImageBmp;
    const Outcome refused = convert(source, *record);
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.errors, QList<int>({29}));
}

TEST_F(ConversionOperations, CutASoundToItsSlideAsAmr)
{
    const QString source = support::makeTone("long.wav", 30);
    // The last argument is the slide's duration in milliseconds. With the cropping left on as
    // described, 30 seconds of tone come out as about 8.
    auto record = describe<CMEE_ConversionData_Music>(1, source, 8000);
    record->format = 0;
    record->qualityIndex = 1;
    const Outcome cut = convert(source, *record);
    ASSERT_TRUE(cut.result) << cut.errors.size();
    EXPECT_EQ(record->targetName, "long.amr");
    EXPECT_EQ(record->mimeType, "audio/amr");
    // Asserted rather than expected, because the next line indexes the first entry. The conversion
    // goes through a temporary file, which has to be reported as removed.
    ASSERT_EQ(cut.removedFiles.size(), 1);
    EXPECT_TRUE(cut.removedFiles[0].contains("MMSMusicConversion.tmp."));
    const support::Probe amr = support::probe(save(cut, *record));
    EXPECT_EQ(text(amr.audio, "codec_name"), "amr_nb");
    EXPECT_EQ(text(amr.audio, "sample_rate"), "8000");
    EXPECT_NEAR(seconds(amr), 8, 0.5);

    // The slide's duration remains 8000 in the record, so a result of 30 seconds shows that this
    // flag alone decides on the cut.
    record->cropToSlide = false;
    const Outcome whole = convert(source, *record);
    ASSERT_TRUE(whole.result);
    EXPECT_NEAR(seconds(support::probe(save(whole, *record))), 30, 0.5);
}

TEST_F(ConversionOperations, MakeA3gpOfQcifWithSound)
{
    // The fourth value gives the clip a sound track, which the last check of this test expects to
    // find again in the output.
    const QString source = support::makeClip("big.mp4", {3, {640, 480}, 15, true, {}});
    auto record = describe<CMEE_ConversionData_Video>(2, source, 8000);
    const Outcome outcome = convert(source, *record);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(record->targetName, "big.3gp");
    EXPECT_EQ(record->mimeType, "video/3gpp");
    const support::Probe gp = support::probe(save(outcome, *record));
    EXPECT_EQ(text(gp.video, "codec_name"), "h263");
    EXPECT_EQ(text(gp.video, "width") + "x" + text(gp.video, "height"), "176x144");
    EXPECT_FALSE(gp.audio.isEmpty());
}

TEST_F(ConversionOperations, FailAConversionThatTheEngineBrokeOff)
{
    // A minute of video keeps the engine busy long enough for a progress report between 1 and 99
    // to arrive.
    const QString source = support::makeClip("broken off.mp4", {60, {640, 480}, 25, true, {}});
    auto record = describe<CMEE_ConversionData_Video>(2, source);
    bool interrupted = false;
    // The percentage is tested before `std::exchange`, so reports of 0 or 100 leave the flag
    // alone. The first report in between finds it false, sets it and sends the status; later ones
    // find it true and do nothing. The cast relies on a video record producing a media operation.
    const Outcome outcome =
        convert(source, *record, [&](AMEE_ConversionOperation& operation, int percent) {
            // The engine is running; it reports that it broke off, but names no error.
            if (percent > 0 && percent < 100 && !std::exchange(interrupted, true))
                static_cast<AMEE_ConversionOperation_Media&>(operation).StatusChanged(
                    tamlin::IMMCU::STATUS_INTERRUPTED);
        });
    // Without this, a conversion that ended before any usable progress report would be judged as
    // if it had been interrupted.
    ASSERT_TRUE(interrupted);
    EXPECT_FALSE(outcome.result);
    // The interruption names no error, yet the operation must report one code of its own and hand
    // over no bytes. Its temporary file is removed as after a success.
    EXPECT_EQ(outcome.errors, QList<int>({7}));
    EXPECT_TRUE(outcome.bytes.isEmpty());
    EXPECT_EQ(outcome.removedFiles.size(), 1);
}

TEST_F(ConversionOperations, AttachAnOriginalAsItIsAndReportOneThatDoesNotOpen)
{
    const QString tone = support::makeTone("tone.wav", 1);
    const QString clip = support::makeClip("clip.mp4", {1, {176, 144}, 15, true, {}});
    CMEE_ConversionData_Music music;
    CMEE_ConversionData_Video video;
    // Pointers to the common base let one loop serve both kinds. The records are filled by hand,
    // as `describe` is not called here.
    const std::pair<AMEE_ConversionData*, QString> originals[] = {{&music, tone}, {&video, clip}};
    for (const auto& [record, path] : originals) {
        record->useOriginal = true;
        record->SetNames(QFileInfo(path).fileName());
        const Outcome kept = convert(path, *record);
        EXPECT_TRUE(kept.result) << path.toStdString();
        // With `useOriginal` set the source is passed on byte for byte, without re-encoding.
        EXPECT_EQ(kept.bytes, support::readFile(path));

        // Nothing has written this path. Keeping the original still means opening it, so the
        // missing file is reported as an error.
        const Outcome gone = convert(support::scratchPath("gone"), *record);
        EXPECT_FALSE(gone.result);
        EXPECT_EQ(gone.errors, QList<int>({6})) << path.toStdString();
    }
}

TEST_F(ConversionOperations, StopALongVideoWhenCancelledAndAttachNothing)
{
    const QString source = support::makeClip("long.mp4", {60, {640, 480}, 25, true, {}});
    auto record = describe<CMEE_ConversionData_Video>(2, source);
    record->format = 1;
    // The operation receives pointers to this buffer and to the record. Both are declared before
    // the dialog and so outlive it when the test ends.
    QBuffer destination;
    AMEE_ConversionOperation* operation = CMEE_ConversionUtils::CreateConversionOperation(
        nullptr, &manager, source, &destination, record.get());
    CMEE_ConversionProgressDialog dialog;
    dialog.SetOperation(&manager, nullptr, operation, "Converting");
    bool finished = false;
    QList<int> errors;
    // Set only by an end without success. If the conversion succeeded in spite of the cancelling,
    // the later wait would time out and fail the test.
    QObject::connect(operation, &AMEE_ConversionOperation::Finished,
                     [&](bool result) { finished = !result; });
    QObject::connect(operation, &AMEE_ConversionOperation::Error,
                     [&](int code) { errors.append(code); });
    bool progressed = false;
    QObject::connect(operation, &AMEE_ConversionOperation::Progress,
                     [&](int percent) { progressed = progressed || percent > 0; });
    // Shown without `exec`, so the test goes on and can press the button itself.
    dialog.show();
    // Cancelling before any progress might stop an engine that has not begun; waiting for a
    // percentage above 0 makes sure it is at work.
    ASSERT_TRUE(support::waitUntil([&] { return progressed; }));
    support::screenshot(dialog, "conversion-progress");

    dialog.findChild<QPushButton*>("mp_buttonCancel")->click();
    // The dialog is rejected at once on the click, while the operation's end may come later and is
    // waited for below. Only after that can the buffer and the temporary folder be judged.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_TRUE(support::waitUntil([&] { return finished; }, std::chrono::seconds(10)));
    // A cancelled conversion is no error, unlike one that the engine broke off, which reports a
    // code.
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(destination.data().isEmpty());
    // The engine's half-written output does not stay behind.
    const QDir temporary(CUtils::GetTempFolder());
    EXPECT_EQ(temporary.entryList({"MMSVideoConversion.tmp.*"}, QDir::Files), QStringList());
}

TEST_F(ConversionOperations, RunUnderTheProgressDialogToAcceptance)
{
    const QString source = writePhoto("run.png", {800, 600});
    auto record = describe<CMEE_ConversionData_Image>(0, source);
    QBuffer destination;
    CMEE_ConversionProgressDialog dialog;
    dialog.SetOperation(&manager, nullptr,
                        CMEE_ConversionUtils::CreateConversionOperation(nullptr, &manager, source,
                                                                        &destination, record.get()),
                        QStringLiteral("Converting the file \"run.png\"..."));
    // Runs the dialog's own event loop until the operation ends; nothing is clicked, so the
    // acceptance comes from the success.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.errorCode(), 0);
    // 800x600 has the same 4:3 shape as 640x480, so the scale of 0.8 fills both sides exactly.
    EXPECT_EQ(QImage::fromData(destination.data()).size(), QSize(640, 480));
}

TEST_F(ConversionOperations, LeaveOnlyThePhotoOutOfACard)
{
    const QByteArray card = cardWithPhoto();
    const QString source = support::writeFile("anna.vcf", card);
    CMEE_ConversionData_BusinessCard record;
    record.SetNames("anna.vcf");
    const Outcome outcome = convert(source, record);
    ASSERT_TRUE(outcome.result);
    EXPECT_FALSE(outcome.bytes.contains("PHOTO"));
    // The check answers true for the card with a photo and false for the one without, so true
    // marks the card that needs work.
    EXPECT_FALSE(CMEE_ConversionUtils::CheckCoreCompatibility_BusinessCard(outcome.bytes));
    EXPECT_TRUE(CMEE_ConversionUtils::CheckCoreCompatibility_BusinessCard(card));
    // The dates, number and address must survive the removal of the photo, compared as parsed
    // values.
    EXPECT_EQ(propertiesBesidesPhoto(outcome.bytes), propertiesBesidesPhoto(card));
}

TEST_F(ConversionOperations, PassACardWithoutPhotoOnAndRefuseAnEmptyOrUnreadableOne)
{
    const QByteArray plain = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Jones;Bo\r\nEND:VCARD\r\n";
    CMEE_ConversionData_BusinessCard record;
    const Outcome unchanged = convert(support::writeFile("bo.vcf", plain), record);
    EXPECT_TRUE(unchanged.result);
    EXPECT_EQ(unchanged.bytes, plain);

    // Three failures are told apart by their codes: a file without content, a path that does not
    // exist, and readable text that holds no card.
    const Outcome empty = convert(support::writeFile("empty.vcf", ""), record);
    EXPECT_FALSE(empty.result);
    EXPECT_EQ(empty.errors, QList<int>({16}));
    const Outcome missing = convert(support::scratchPath("none.vcf"), record);
    EXPECT_FALSE(missing.result);
    EXPECT_EQ(missing.errors, QList<int>({6}));
    const Outcome junk = convert(support::writeFile("junk.vcf", "no card in here\r\n"), record);
    EXPECT_FALSE(junk.result);
    EXPECT_EQ(junk.errors, QList<int>({50}));
    EXPECT_TRUE(junk.bytes.isEmpty());
}
