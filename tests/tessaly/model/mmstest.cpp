/*
 * Exercises MMS messages from building to reading back: they are put together in memory or through
 * the codec, saved to scratch files, loaded again and compared. Loading and showing are two steps
 * here: LoadFromFile() brings in the header and the attachment files, and ParseSmil() then makes
 * the slides that refer to those files. The helpers at the top supply predictable pictures, files
 * and a complete two-slide message, so expected values can be worked out again instead of stored.
 * The Smil tests at the end leave most of the file handling out and check region geometry,
 * durations and the written presentation.
 */
#include "gantry/mmscodec2.h"
#include "phone/api/messages.h"
#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "tessaly/model/mms/attachment.h"
#include "tessaly/model/mms/attachmentfile_businesscard.h"
#include "tessaly/model/mms/attachmentfile_image.h"
#include "tessaly/model/mms/attachmentfile_other.h"
#include "tessaly/model/mms/attachmentfile_text.h"
#include "tessaly/model/mms/attachmentfile_video.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/parametermessages.h"
#include "tessaly/model/utils/errors.h"

#include <QBuffer>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// The picture depends on nothing but its size, so a test can call this again with the same numbers
// and compare bytes with what a message gives back. Different sizes tell two pictures apart.
QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The caller gets a bare pointer and has to hand it to a message with AddAttachmentFile() or
// delete it. With no mimeType given, SetMimeType() is not called and the file keeps whatever type
// its class starts with.
template<typename File>
File* fileNamed(const QString& name, const QByteArray& data, const QString& mimeType = {})
{
    auto* file = new File;
    file->SetFilePath(name);
    file->SetData(data);
    if (!mimeType.isEmpty())
        file->SetMimeType(mimeType);
    return file;
}

/// A message of two slides, the first with a picture, and a calendar entry beside them.
std::unique_ptr<CMessageMMS> twoSlides()
{
    auto message = std::make_unique<CMessageMMS>();
    message->SetContentLoaded(true);
    message->SetSubject(u"Ferry times"_qs);
    message->SetSender(u"+3585551234"_qs);
    message->AddRecipient(AMessage::ListTo, u"+3585550000"_qs);
    // The slides are kept as pointers because the later calls address a slide by pointer, not by
    // index. Inserting at -1 appends, so the order of the two calls is the order of the slides.
    auto* first = new CMessageSlide;
    auto* second = new CMessageSlide;
    message->InsertSlide(first, -1);
    message->InsertSlide(second, -1);
    auto* picture =
        fileNamed<CAttachmentFile_Image>(u"harbour.png"_qs, pngOf(40, 30), u"image/png"_qs);
    // The message receives the file itself, and the slide receives a CAttachment pointing at that
    // file. This split is what lets several slides share one picture.
    message->AddAttachmentFile(picture);
    message->AddItemToSlide(first, new CAttachment(picture));
    message->SetSlideText(first, u"Leaves at 9"_qs);
    message->SetSlideText(second, u"Back by 17\nor later"_qs);
    // The first slide is left without a duration on purpose of contrast: the Smil tests expect
    // 8000 ms there, while this one must come back as 5000.
    message->SetSlideDuration(second, 5000);
    message->AddAttachmentFile(fileNamed<CAttachmentFile_Other>(
        u"trip.vcs"_qs, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n", u"text/x-vCalendar"_qs));
    // Comes last, after the slides, texts and files are in place, since callers save the message
    // or read its SMIL data straight away without any further preparation.
    message->PrepareForSaving();
    return message;
}

TEST(Mms, NewMessageHasTheStandardLayout)
{
    CMessageMMS message;
    EXPECT_EQ(message.GetLayout(), 2);
    EXPECT_EQ(message.GetWidth(), 240);
    EXPECT_EQ(message.GetHeight(), 320);
    EXPECT_EQ(message.GetMessageType(), 0x80);
    // The region is asked for in lower case and found as "Image", so the lookup ignores case and
    // returns the name as the layout spells it.
    EXPECT_EQ(message.FindRegion(u"image"_qs).name, u"Image"_qs);
    EXPECT_FALSE(message.FindRegion(u"Text"_qs).IsEmpty());
    EXPECT_EQ(message.GetSlideCount(), 0);
}

// Names must differ even when case is ignored. A number goes before the extension, and the
// spelling of the newcomer is kept apart from that number.
TEST(Mms, MakesNamesUniqueAndPlain)
{
    CMessageMMS message;
    // Kind 2 makes a video and other values make an image. The name is read back after
    // AddAttachmentFile(), because adding is the step that may change it.
    const auto add = [&](const QString& name, int kind) {
        AAttachmentFile* file = kind == 2 ? static_cast<AAttachmentFile*>(new CAttachmentFile_Video)
                                          : new CAttachmentFile_Image;
        file->SetFilePath(name);
        message.AddAttachmentFile(file);
        return file->GetFilePath();
    };
    EXPECT_EQ(add(u"photo.jpg"_qs, 0), u"photo.jpg"_qs);
    EXPECT_EQ(add(u"PHOTO.jpg"_qs, 0), u"PHOTO1.jpg"_qs);
    // "Photo.jpg" clashes with "photo.jpg", and "Photo1.jpg" would clash with "PHOTO1.jpg" from
    // the line before, so the first free number is 2.
    EXPECT_EQ(add(u"Photo.jpg"_qs, 0), u"Photo2.jpg"_qs);
    // Nothing of the Greek name can be kept as plain characters, so the base name becomes "Video",
    // after the kind of file, and the extension stays.
    EXPECT_EQ(add(u"\u03C4\u03B1\u03BE\u03AF\u03B4\u03B9.3gp"_qs, 2), u"Video.3gp"_qs);
    // A name without an extension gains a closing dot, so code that compares names has to use the
    // one read back from the file.
    EXPECT_EQ(add(u"plain"_qs, 0), u"plain."_qs);
}

TEST(Mms, SharesFilesBetweenSlidesByUseCount)
{
    CMessageMMS message;
    auto* picture = fileNamed<CAttachmentFile_Image>(u"a.png"_qs, pngOf(4, 4));
    message.AddAttachmentFile(picture);
    auto* first = new CMessageSlide;
    auto* second = new CMessageSlide;
    message.InsertSlide(first, 0);
    message.InsertSlide(second, 1);
    // Two CAttachment objects refer to the one picture, which brings its use count to 2 while the
    // message still holds a single file.
    message.AddItemToSlide(first, new CAttachment(picture));
    message.AddItemToSlide(second, new CAttachment(picture));

    // Taking the picture off the first slide lowers the count from 2 to 1. The file has to stay in
    // the message, as the second slide still shows it.
    message.RemoveItemFromSlide(first, CMessageSlide::SlotImage);
    EXPECT_EQ(message.GetAttachments(AAttachmentFile::KindImage).size(), 1);
    EXPECT_EQ(picture->GetUseCount(), 1);

    auto* card = new CAttachmentFile_BusinessCard("BEGIN:VCARD\r\nEND:VCARD\r\n", u"c.vcf"_qs);
    message.AddAttachmentFile(card);
    // A file that a slide uses is refused and stays. The card is on no slide, so it can go.
    EXPECT_FALSE(message.RemoveAttachmentFile(picture));
    EXPECT_TRUE(message.RemoveAttachmentFile(card));
    // A removed file has no parent any more, so nothing will delete it with the message. The
    // caller owns it now, hence the delete that follows.
    EXPECT_EQ(card->parent(), nullptr);
    delete card;
    EXPECT_TRUE(message.GetAttachments(7).isEmpty());
    const int size = message.GetSize();
    // The size is the SMIL text plus the bytes of the files held. The removed card no longer
    // counts, and the picture counts once.
    EXPECT_EQ(size, int(message.GetSmilData().size()) + picture->GetSize());
}

TEST(Mms, FileAndCodecRoundTripKeepsEverything)
{
    const auto message = twoSlides();
    // The upper-case extension is part of the test: saving and loading must accept ".MMS" as well
    // as ".mms".
    const QString path = support::scratchPath(u"trip.MMS"_qs);
    ASSERT_EQ(message->SaveToFile(path), 0);

    CMessageMMS loaded;
    ASSERT_EQ(loaded.LoadFromFile(path), 0);
    // Slides exist after this call, so the checks on slide count, text and duration have to follow
    // it.
    ASSERT_TRUE(loaded.ParseSmil());
    EXPECT_EQ(loaded.GetSubject(), u"Ferry times"_qs);
    EXPECT_EQ(loaded.GetSender().GetNumber(), u"+3585551234"_qs);
    ASSERT_EQ(loaded.GetRecipients(AMessage::ListTo).size(), 1);
    ASSERT_EQ(loaded.GetSlideCount(), 2);
    EXPECT_EQ(loaded.GetSlide(0)->GetText(), u"Leaves at 9"_qs);
    EXPECT_EQ(loaded.GetSlide(1)->GetText(), u"Back by 17\nor later"_qs);
    EXPECT_EQ(loaded.GetSlide(1)->GetDuration(), 5000);
    ASSERT_TRUE(loaded.GetSlide(0)->GetImage());
    EXPECT_EQ(loaded.GetSlide(0)->GetImage()->GetData(), pngOf(40, 30));
    // The calendar entry lies on no slide, so the presentation does not mention it. It must
    // survive as an attachment, with the capital C of its type intact.
    const auto others = loaded.GetAttachments(AAttachmentFile::KindOther);
    ASSERT_EQ(others.size(), 1);
    EXPECT_EQ(others.first()->GetMimeType(), u"text/x-vCalendar"_qs);
    EXPECT_EQ(loaded.GetLayout(), 2);
}

TEST(Mms, WritesOnlyWhatItCanWriteWhole)
{
    CMessageMMS empty;
    empty.SetContentLoaded(true);
    empty.InsertSlide(new CMessageSlide, -1);
    empty.PrepareForSaving();
    const QString path = support::scratchPath(u"empty.mms"_qs);
    // The message has a slide but nothing on it. With false as the second argument that is
    // refused, and with true the same message is written.
    EXPECT_EQ(empty.SaveToFile(path, false), tessaly::kErrorInvalidParameter);
    EXPECT_EQ(empty.SaveToFile(path, true), 0);
    // The extension has to match as a whole. "x.mmsx" merely begins like ".mms" and is refused,
    // even with the argument that let the empty message through.
    EXPECT_EQ(empty.SaveToFile(support::scratchPath(u"x.mmsx"_qs), true),
              tessaly::kErrorInvalidParameter);

    // Without a presentation the message has no "pres.smil" and no start parameter.
    CMessageMMS bare;
    bare.SetContentLoaded(true);
    bare.AddAttachmentFile(fileNamed<CAttachmentFile_Text>(u"t.txt"_qs, "hello", u"text/plain"_qs));
    const QString barePath = support::scratchPath(u"bare.mms"_qs);
    ASSERT_EQ(bare.SaveToFile(barePath), 0);
    gantry::CMMSCodec2 codec;
    ASSERT_EQ(codec.ParseMmsMessage(barePath.toStdU16String().c_str()), 0);
    EXPECT_EQ(codec.GetHeader()->GetStartParam(), nullptr);
    // The one file is the text itself. A count of 2 would mean that a presentation had been added
    // on saving.
    EXPECT_EQ(codec.GetMultipartContainer()->GetCountOfFiles(), 1);
}

TEST(Mms, ReadsWhatOthersSend)
{
    // The file is composed with the codec directly, so the message can hold things that
    // twoSlides() never produces, such as repeated names and mixed units.
    gantry::CMMSCodec2 codec;
    gantry::CMMSHeader* header = codec.GetHeader();
    header->SetMessageType(gantry::kMessageTypeRetrieveConfirmation);
    header->SetFrom(u"+15550199");
    header->SetDate(1'300'000'000);
    header->SetDeliveryTime({gantry::MMSTimeValue_s::kRelative, 3600});
    const auto addPart = [&](const char* name, const char* type, const QByteArray& data,
                             int codePage = 0) {
        auto* part = new gantry::CMultipartFile;
        part->PutFilename(name);
        part->PutMIMEType(type);
        part->PutFileData(data.constData(), int(data.size()));
        part->PutContentCodepage(codePage);
        codec.GetMultipartContainer()->AttachMultipartFile(part);
    };
    // Lengths appear with and without "px", and the regions halve the root's height: 104 + 104 =
    // 208. The first duration is in whole seconds and the second has a fraction.
    const QByteArray smil =
        "<smil><head><layout><root-layout width=\"176px\" height=\"208\"/>"
        "<region id=\"Image\" top=\"0\" left=\"0\" width=\"176\" height=\"104\"/>"
        "<region id=\"Text\" top=\"104\" left=\"0\" width=\"176\" height=\"104\"/>"
        "</layout></head><body><par dur=\"5s\"><img src=\"pic.jpg\"/>"
        "<text src=\"words.txt\"/></par><par dur=\"5.5s\"/></body></smil>";
    addPart("pres.smil", "application/smil", smil);
    addPart("pic.jpg", "IMAGE/JPEG", pngOf(8, 8));
    // This part repeats the name of the one before it. Their sizes, 8 by 8 and 9 by 9, show later
    // which of them the slide's "pic.jpg" led to.
    addPart("pic.jpg", "image/jpeg", pngOf(9, 9));
    addPart("words.txt", "text/plain", "cafe");
    addPart("x.bin", "application/octet-stream", "kept");
    const QString path = support::scratchPath(u"received.mms"_qs);
    ASSERT_EQ(codec.WriteMMSMessageToFile(path.toStdU16String().c_str(), header,
                                          codec.GetMultipartContainer()),
              0);

    CMessageMMS message;
    ASSERT_EQ(message.LoadFromFile(path), 0);
    ASSERT_TRUE(message.ParseSmil());
    // A relative delivery time does not replace the date.
    EXPECT_EQ(message.GetDateReceived().toSecsSinceEpoch(), 1'300'000'000);
    EXPECT_EQ(message.GetWidth(), 176);
    EXPECT_EQ(message.GetHeight(), 208);
    // The layout is recognised by how the regions lie, not by absolute size: the picture above the
    // text gives 2 here at 176 x 208, as it does for a new message at 240 x 320.
    EXPECT_EQ(message.GetLayout(), 2);
    ASSERT_EQ(message.GetSlideCount(), 2);
    EXPECT_EQ(message.GetSlide(0)->GetDuration(), 5000);
    // "5.5s" is not rounded to 5 or 6 seconds. A duration with a fraction reads as 0, and the
    // slide is kept.
    EXPECT_EQ(message.GetSlide(1)->GetDuration(), 0);
    EXPECT_EQ(message.GetSlide(0)->GetText(), u"cafe"_qs);
    EXPECT_EQ(message.GetAttachments(AAttachmentFile::KindImage).size(), 2);
    EXPECT_EQ(message.GetAttachments(AAttachmentFile::KindOther).size(), 1);

    // The renamed second picture keeps its place when written again.
    const QString again = support::scratchPath(u"again.mms"_qs);
    ASSERT_EQ(message.SaveToFile(again), 0);
    CMessageMMS reread;
    ASSERT_EQ(reread.LoadFromFile(again), 0);
    ASSERT_TRUE(reread.ParseSmil());
    ASSERT_TRUE(reread.GetSlide(0)->GetImage());
    // The 8 by 8 picture came first and kept the name "pic.jpg". Getting the 9 by 9 one here would
    // mean that the renaming had turned the slide's reference to the wrong file.
    EXPECT_EQ(reread.GetSlide(0)->GetImage()->GetData(), pngOf(8, 8));
}

/// A received message of these parts, without a presentation, as a message file. The parts are
/// named `partName` when it is given.
QString messageWithoutPresentation(const QString& name,
                                   const QList<std::pair<const char*, QByteArray>>& parts,
                                   const char* partName = nullptr)
{
    gantry::CMMSCodec2 codec;
    codec.GetHeader()->SetMessageType(gantry::kMessageTypeRetrieveConfirmation);
    codec.GetHeader()->SetFrom(u"+15550199");
    for (const auto& [type, data] : parts) {
        auto* part = new gantry::CMultipartFile;
        part->PutMIMEType(type);
        if (partName)
            part->PutFilename(partName);
        part->PutFileData(data.constData(), int(data.size()));
        codec.GetMultipartContainer()->AttachMultipartFile(part);
    }
    const QString path = support::scratchPath(name);
    // An EXPECT is used because the function returns a value, and ASSERT macros need a function
    // returning void. After a failure the path is still returned, and the caller's load then
    // reports the trouble too.
    EXPECT_EQ(codec.WriteMMSMessageToFile(path.toStdU16String().c_str(), codec.GetHeader(),
                                          codec.GetMultipartContainer()),
              0);
    return path;
}

/// What each slide shows: its text, "+picture" when it has one, "+music" likewise.
QStringList slidesOf(CMessageMMS& message)
{
    // A slide with nothing on it still adds an empty string, so the length of the list equals the
    // slide count and a comparison catches surplus slides.
    QStringList slides;
    for (int index = 0; index < message.GetSlideCount(); ++index) {
        const CMessageSlide* slide = message.GetSlide(index);
        slides << slide->GetText() + (slide->HasImage() ? u"+picture"_qs : QString())
                      + (slide->HasMusic() ? u"+music"_qs : QString());
    }
    return slides;
}

TEST(Mms, ShowsTheFilesOfAMessageWithoutPresentationInTheirOrder)
{
    const QByteArray picture = pngOf(6, 6);
    struct Case
    {
        const char* name;
        QList<std::pair<const char*, QByteArray>> parts;
        // Expected result in the form slidesOf() gives. An empty list means no slides at all, as
        // for the card, which is attached but not shown.
        QStringList slides;
    };
    const Case cases[] = {
        {"one text", {{"text/plain", "HV"}}, {u"HV"_qs}},
        // A text and the picture after it share a slide; a picture of its own makes the next.
        {"text and pictures",
         {{"text/plain", "Look"}, {"image/png", picture}, {"image/png", picture}},
         {u"Look+picture"_qs, u"+picture"_qs}},
        {"texts and music",
         {{"text/plain", "one"}, {"audio/amr", "#!AMR\n"}, {"text/plain", "two"}},
         {u"one+music"_qs, u"two"_qs}},
        {"only a card", {{"text/x-vCard", "BEGIN:VCARD\r\nEND:VCARD\r\n"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMessageMMS message;
        ASSERT_EQ(message.LoadFromFile(messageWithoutPresentation(u"plain.mms"_qs, c.parts)), 0);
        // Having no presentation is not a failure: the slides are made from the parts. In "texts
        // and music" the sound joins "one", and "two" opens a second slide because the first
        // already has a text.
        EXPECT_TRUE(message.ParseSmil());
        EXPECT_EQ(slidesOf(message), c.slides);
        // The slides are how it is shown, not a change: it is written again as it came.
        EXPECT_FALSE(message.IsPresentationModified());
        EXPECT_TRUE(message.GetSmilData().isEmpty());

        // A working copy, as the viewer shows, keeps the order of the parts.
        std::unique_ptr<CMessageMMS> copy(static_cast<CMessageMMS*>(message.Clone(false)));
        // The clone has to be parsed for itself before its slides are compared.
        EXPECT_TRUE(copy->ParseSmil());
        EXPECT_EQ(slidesOf(*copy), c.slides);
    }
}

TEST(Mms, AMessageWithoutDateStaysWithoutOne)
{
    CMessageMMS message;
    ASSERT_EQ(message.LoadFromFile(
                  messageWithoutPresentation(u"undated.mms"_qs, {{"text/plain", "When?"}})),
              0);
    // A missing date must give an invalid QDateTime, not the start of the epoch or the current
    // time, so that the text shown can say that none was given.
    EXPECT_FALSE(message.GetDateReceived().isValid());
    EXPECT_EQ(message.GetDateTimeString(), u"No date given"_qs);

    // Written again, as an import to the phone or an export does, it has no date of its own.
    const QString again = support::scratchPath(u"undated-again.mms"_qs);
    ASSERT_EQ(message.SaveToFile(again), 0);
    gantry::CMMSCodec2 codec;
    ASSERT_EQ(codec.ParseMmsMessage(again.toStdU16String().c_str()), 0);
    // The codec reports 0 when the header has no date. Any other number would mean that saving had
    // filled in a date of its own.
    EXPECT_EQ(codec.GetHeader()->GetDate(), 0u);
}

TEST(Mms, NamesManyPartsOfOneNameApart)
{
    // With this many equal names, a search that began again at 1 for each part would make about
    // 4.5 million tries (3000 x 2999 / 2).
    constexpr int kParts = 3000;
    QList<std::pair<const char*, QByteArray>> parts;
    for (int index = 0; index < kParts; ++index)
        parts.append({"text/plain", QByteArray::number(index)});
    CMessageMMS message;
    ASSERT_EQ(message.LoadFromFile(messageWithoutPresentation(u"many.mms"_qs, parts, "t.txt")), 0);
    const auto texts = message.GetAttachments(AAttachmentFile::KindText);
    ASSERT_EQ(texts.size(), kParts);
    EXPECT_EQ(texts.at(0)->GetFilePath(), u"t.txt"_qs);
    EXPECT_EQ(texts.at(1)->GetFilePath(), u"t1.txt"_qs);
    // The first part keeps the bare name and the second takes 1, so the part at index n is
    // numbered n and the last of 3000 is "t2999.txt".
    EXPECT_EQ(texts.last()->GetFilePath(), u"t%1.txt"_qs.arg(kParts - 1));
    QSet<QString> names;
    // Names are folded before counting, because two that differ in case alone would count as a
    // clash.
    for (const AAttachmentFile* file : texts)
        names.insert(file->GetFilePath().toCaseFolded());
    EXPECT_EQ(names.size(), kParts);

    // A file added later still takes the first free number.
    auto* later = fileNamed<CAttachmentFile_Text>(u"T.txt"_qs, "x");
    message.AddAttachmentFile(later);
    // "T.txt" clashes with "t.txt" despite its case. Numbers 1 to 2999 are taken, so it becomes
    // "T3000.txt" and keeps its capital.
    EXPECT_EQ(later->GetFilePath(), u"T%1.txt"_qs.arg(kParts));
}

/// As a message centre sends it: a subject in ISO-8859-1 and a text part that names that set.
const std::string kLatinMessage = "\x8C\x84\x98T1\0\x8D\x92"
                                  "\x89\x0E\x80+1/TYPE=PLMN\0"
                                  "\x96\x06\x84"
                                  "caf\xE9\0"
                                  "\x84\x1A\xB3\x81\xEA\x8A<s>\0\x89"
                                  "application/smil\0"
                                  "\x01"
                                  "\x1B\x03\x14TEXT/PLAIN\0\x81\x84\x85t.txt\0"
                                  "X-A\0b\0"
                                  "h\xE9t"s;

TEST(Mms, ConvertsTextFromTheCharacterSetItNames)
{
    CMessageMMS message;
    ASSERT_EQ(message.LoadFromFile(
                  support::writeFile(u"latin.mms"_qs, QByteArray::fromStdString(kLatinMessage))),
              0);
    // The single byte E9 is é in ISO-8859-1 but not a complete character in UTF-8, so this passes
    // when the named set is applied.
    EXPECT_EQ(message.GetSubject(), u"caf\u00E9"_qs);
    // The address is stored as "+1/TYPE=PLMN", and the suffix that tells its type must not become
    // part of the number.
    EXPECT_EQ(message.GetSender().GetNumber(), u"+1"_qs);
    const auto texts = message.GetAttachments(AAttachmentFile::KindText);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(static_cast<CAttachmentFile_Text*>(texts.first())->GetText(), u"h\u00E9t"_qs);
}

TEST(Mms, ReadsPartParametersNamedByText)
{
    // Both ways of writing the parameters run through one set of expectations, so a message reads
    // the same whichever form the sender chose.
    for (const bool namedByText : {false, true}) {
        CMessageMMS message;
        // The 4 by 4 picture is kept tiny because bodyEntry() writes the data length as a single
        // byte.
        ASSERT_EQ(message.LoadFromFile(support::writeFile(
                      u"parameters.mms"_qs,
                      tessalytest::messageWithParameters(namedByText, pngOf(4, 4)))),
                  0);
        const auto texts = message.GetAttachments(AAttachmentFile::KindText);
        const auto pictures = message.GetAttachments(AAttachmentFile::KindImage);
        ASSERT_EQ(texts.size(), 1);
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(static_cast<CAttachmentFile_Text*>(texts.first())->GetText(), u"h\u00E9t"_qs);
        EXPECT_EQ(texts.first()->GetFilePath(), u"t.txt"_qs);
        // The content id is written as "<t1>" and comes back without its angle brackets.
        EXPECT_EQ(texts.first()->GetContentName(), u"t1"_qs);
        // In the form named by text the value starts with a quotation mark that has no partner,
        // and that mark must not end up in the file name.
        EXPECT_EQ(pictures.first()->GetFilePath(), u"photo.png"_qs);
        EXPECT_EQ(pictures.first()->GetContentName(), u"p1"_qs);
        EXPECT_EQ(pictures.first()->GetData(), pngOf(4, 4));
    }
}

TEST(Mms, RefusesDamagedFiles)
{
    const auto message = twoSlides();
    const QString path = support::scratchPath(u"whole.mms"_qs);
    ASSERT_EQ(message->SaveToFile(path), 0);
    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();

    // Keeping two thirds of the bytes leaves a believable beginning, so the load has to notice
    // that the data ends too early and not just check how the file starts.
    const QString cut = support::writeFile(u"cut.mms"_qs, bytes.left(bytes.size() * 2 / 3));
    CMessageMMS loaded;
    EXPECT_NE(loaded.LoadFromFile(cut), 0);
    EXPECT_NE(CMessageMMS().LoadFromFile(support::writeFile(u"junk.mms"_qs, "not a message")), 0);
    // This test writes nothing under the longer name. The result is pinned to -1 here, while the
    // damaged files need merely give something other than 0.
    EXPECT_EQ(CMessageMMS().LoadFromFile(path + u"x"_qs), -1);
}

TEST(Mms, ClonesOnlyWhatIsCurrent)
{
    const auto message = twoSlides();
    std::unique_ptr<CMessageMMS> copy(static_cast<CMessageMMS*>(message->Clone(true)));
    EXPECT_EQ(copy->GetAllAttachments().size(), message->GetAllAttachments().size());
    EXPECT_EQ(copy->GetSmilData(), message->GetSmilData());

    // Changing a duration puts the slides ahead of the SMIL text that PrepareForSaving() left
    // behind, so the presentation is no longer current.
    message->SetSlideDuration(message->GetSlide(0), 1000);
    std::unique_ptr<CMessageMMS> stale(static_cast<CMessageMMS*>(message->Clone(false)));
    // Clone(false) leaves the files out once the presentation has changed, though it brings them
    // along for an unchanged message, as the test of messages without presentation shows. The
    // subject is copied either way.
    EXPECT_TRUE(stale->GetAllAttachments().isEmpty());
    EXPECT_EQ(stale->GetSubject(), message->GetSubject());
}

TEST(Smil, WritesWhatPythonReads)
{
    const auto message = twoSlides();
    const QString path = support::writeFile(u"pres.smil"_qs, message->GetSmilData());
    // An independent XML parser reads the result, so a mistake shared by the writer and
    // ParseSmil() cannot hide. It prints the number of slides, the times of the first text and
    // whether that text has an id.
    const auto parsed = support::runPython(
        u"import sys, xml.dom.minidom as m\n"
        "d = m.parse(sys.argv[1])\n"
        "t = d.getElementsByTagName('text')[0]\n"
        "print(len(d.getElementsByTagName('par')), t.getAttribute('begin'), t.getAttribute('end'),"
        " t.hasAttribute('id'))\n"_qs,
        {path});
    EXPECT_EQ(parsed.exitCode, 0) << parsed.errors.constData();
    // Two slides; the first was given no duration, so its text runs from 0 to the default 8000 ms,
    // and no id is written.
    EXPECT_EQ(parsed.output.trimmed(), "2 0ms 8000ms False");
}

TEST(Smil, RecognisesEachStandardLayout)
{
    for (int layout = 1; layout <= 4; ++layout) {
        CMessageMMS message;
        message.SetLayout(layout);
        // DetectLayout() must arrive at the number that SetLayout() was given, which requires the
        // four arrangements of regions to be distinguishable from one another.
        message.DetectLayout();
        EXPECT_EQ(message.GetLayout(), layout);
    }
    // After the name come width, height, left and top, and the last value is the root size the
    // lengths are measured against.
    CSmilRegion region{u"Image"_qs, u"88"_qs, u"10"_qs, u"88"_qs, u"0"_qs, {}, {}, QSize(176, 208)};
    QRect rect;
    ASSERT_TRUE(region.GetRect(QSize(352, 416), rect));
    // The target is twice the root in both directions (352 / 176 and 416 / 208), so left and width
    // go from 88 to 176 and the height from 10 to 20.
    EXPECT_EQ(rect, QRect(176, 0, 176, 20));
    // An empty target gives no scale, so the call reports failure instead of an empty rectangle.
    EXPECT_FALSE(region.GetRect(QSize(), rect));
    // A percentage far too large for a coordinate must be refused, not wrapped round into a
    // plausible height.
    region.height = u"5999999999999999999999999999990%"_qs;
    EXPECT_FALSE(region.GetRect(QSize(352, 416), rect));
}

TEST(Smil, KeepsTheColourOfARegionAsItWasWritten)
{
    // Both spellings of the attribute are read into the same field, but the region has to remember
    // which one it met, as writing must use that spelling again.
    for (const char* attribute : {"backgroundColor", "background-color"}) {
        CMessageMMS message;
        message.SetSmilData(QByteArray("<smil><head><layout><region id=\"Text\" ") + attribute
                            + "=\"#FFFF99\"/></layout></head><body/></smil>");
        message.SetContentLoaded(true);
        ASSERT_TRUE(message.ParseSmil());
        EXPECT_EQ(message.FindRegion(u"Text"_qs).backgroundColor, u"#FFFF99"_qs);
        message.SetPresentationModified(true);
        ASSERT_TRUE(message.WriteSmil());
        EXPECT_TRUE(message.GetSmilData().contains(QByteArray(attribute) + "=\"#FFFF99\""))
            << message.GetSmilData().constData();
    }
}

TEST(Smil, PlacesRegionsAsPhonesWriteThem)
{
    // As width, height, left and top, for a root of 128 x 160 shown at twice its size.
    struct Case
    {
        const char16_t* values[4];
        QRect rect;
    };
    const Case cases[] = {
        {{u"128px", u"80px", u"0px", u"80px"}, QRect(0, 160, 256, 160)},
        {{u" 64 ", u"50%", u"64", u"0"}, QRect(128, 0, 128, 160)},
        // Edges left out are the root's; extents left out reach its far edge.
        {{u"", u"", u"", u""}, QRect(0, 0, 256, 320)},
        {{u"", u"40", u"", u"120"}, QRect(0, 240, 256, 80)},
    };
    for (const Case& c : cases) {
        // Lengths may carry "px", "%" or spaces. In the second case " 64 " doubles to 128, and
        // "50%" is half of the target's 320, giving 160.
        CSmilRegion region{u"Image"_qs,
                           QString::fromUtf16(c.values[0]),
                           QString::fromUtf16(c.values[1]),
                           QString::fromUtf16(c.values[2]),
                           QString::fromUtf16(c.values[3]),
                           {},
                           {},
                           QSize(128, 160)};
        QRect rect;
        ASSERT_TRUE(region.GetRect(QSize(256, 320), rect)) << region.width.toStdString();
        EXPECT_EQ(rect, c.rect) << region.width.toStdString();
    }
}

TEST(Smil, SkipsWhatItCannotPlace)
{
    struct Case
    {
        QByteArray smil;
        bool read;
        int slides;
    };
    // Empty data is a valid presentation without slides, but a missing head or an unclosed element
    // fails. Sources that match no file are skipped and their slide stays. The last duration is
    // 3,000,000,000 ms, above the 2,147,483,647 a 32-bit int can hold.
    const Case cases[] = {
        {"", true, 0},
        {"<smil><body><par/></body></smil>", false, 0},
        {"<smil><head><layout/></head><body><par><img src=\"cid:none\"/><img "
         "src=\"x\"/></par></body></smil>",
         true, 1},
        {"<smil><head><layout/></head><body><par dur=\"4000ms\"/>", false, 0},
        {"<smil><head><layout/></head><body><par dur=\"3000000s\"/></body></smil>", true, 1},
    };
    for (const Case& each : cases) {
        CMessageMMS message;
        message.SetSmilData(each.smil);
        EXPECT_EQ(message.ParseSmil(), each.read) << each.smil.constData();
        // The count is checked after a failed parse as well: the unclosed presentation contains a
        // complete slide, yet none may be left in the message.
        EXPECT_EQ(message.GetSlideCount(), each.slides) << each.smil.constData();
        if (message.GetSlideCount() > 0) {
            EXPECT_FALSE(message.GetSlide(0)->HasImage());
            // A duration too long for a slide reads as 0.
            EXPECT_GE(message.GetSlide(0)->GetDuration(), 0);
        }
    }
}

} // namespace
