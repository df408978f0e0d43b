/*
 * Checks the MMS codec octet by octet, through round trips, and against hand-built, damaged and
 * unwritable messages. One group of helpers fills a codec, writes it to a file and returns the
 * octets; another builds messages as other senders might write them, to be parsed from memory. The
 * tools text2pcap and tshark give a second opinion on the same octets. The last tests turn to the
 * header and part classes.
 */
#include "gantry/codec/headerfields.h"
#include "gantry/mmscodec2.h"
#include "support/files.h"
#include "support/process.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

using namespace gantry;
using namespace std::literals;

namespace {

const std::uint8_t* octetsOf(std::string_view text)
{
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

QString fileWith(const QString& name, std::string_view content)
{
    return support::writeFile(name, QByteArray(content.data(), qsizetype(content.size())));
}

int writeMessage(CMMSCodec2& codec, const QString& path)
{
    return codec.WriteMMSMessageToFile(path.toStdU16String().c_str(), codec.GetHeader(),
                                       codec.GetMultipartContainer());
}

std::string encoded(CMMSCodec2& codec)
{
    const QString path = fileWith("written.mms", "");
    EXPECT_EQ(writeMessage(codec, path), kOk);
    return support::readFile(path).toStdString();
}

/// Parses from a block of exactly the message's size, so that a sanitizer sees any over-read.
int parse(CMMSCodec2& codec, std::string_view message)
{
    const Octets data(message.begin(), message.end());
    const int size = int(data.size());
    const int offset = codec.ParseHeaderData(data.data(), size, codec.GetHeader());
    // A negative result is an error code and is handed on. Otherwise it is the offset at which the
    // body begins, so pointer and size both move by it.
    if (offset < 0)
        return offset;
    return codec.ParseMultipartFiles(data.data() + offset, size - offset,
                                     codec.GetMultipartContainer());
}

// The name serves as filename and content ID alike. Nothing here deletes the part after attaching
// it; the returned pointer is for further changes, such as clearing the content ID.
CMultipartFile* addPart(CMMSCodec2& codec, const char* name, const char* type,
                        std::string_view data)
{
    auto* part = new CMultipartFile;
    part->PutFilename(name);
    part->PutContentID(name);
    part->PutMIMEType(type);
    part->PutFileType(MapMimeStringToTypeCode(type));
    part->PutFileData(data.data(), int(data.size()));
    codec.GetMultipartContainer()->AttachMultipartFile(part);
    return part;
}

CMultipartFile& partAt(CMMSCodec2& codec, int index)
{
    return *codec.GetMultipartContainer()->GetNextMultipartFile(index);
}

std::string_view dataOf(const CMultipartFile& part)
{
    return asText(OctetView(part.GetReadOnlyFileData(), part.GetDataSize()));
}

// Brings together values that are encoded differently: a bare phone number, a mail address, a
// number that already has its type suffix, and an audio part of 6 + 300 = 306 octets, whose length
// does not fit the seven bits of one length octet.
void compose(CMMSCodec2& codec)
{
    CMMSHeader& header = *codec.GetHeader();
    header.SetFrom(u"a.sender.with.a.rather.long.name@example.org");
    header.SetDate(1'700'000'000);
    header.AddTo(u"+15550101");
    header.AddTo("ann@example.org");
    header.AddCC(u"+15550102/TYPE=PLMN");
    header.SetSubject(u"Holiday");
    header.SetStartParam("pres.smil");
    addPart(codec, "pres.smil", "application/smil", "<smil><body/></smil>");
    addPart(codec, "beach.jpg", "image/jpeg", "\xFF\xD8\xFF\xD9");
    addPart(codec, "waves.amr", "audio/amr", "#!AMR\n" + std::string(300, '\x7C'));
    addPart(codec, "bell.wav", "audio/x-wav", "sound");
    addPart(codec, "words.txt", "text/plain", "Grüße");
}

QByteArray dissect(const std::string& message)
{
    // The message travels in an HTTP request because the Content-Type leads the dissector to its
    // MMS decoder. text2pcap reads a hex dump that starts with an offset, and adds TCP headers
    // with ports 40000 and 80.
    const QByteArray request =
        "POST / HTTP/1.1\r\nContent-Type: application/vnd.wap.mms-message\r\n"
        "Content-Length: "
        + QByteArray::number(message.size()) + "\r\n\r\n" + QByteArray::fromStdString(message);
    const QString dump = support::writeFile("message.hex", "000000 " + request.toHex(' ') + '\n');
    EXPECT_EQ(support::run("text2pcap", {"-T", "40000,80", dump, dump + ".pcap"}).exitCode, 0);
    return support::run("tshark", {"-V", "-O", "mmse,wsp", "-r", dump + ".pcap"}).output;
}

/// As a message centre might send it, with fields and part headers that we do not keep.
std::string receivedMessage()
{
    // Literals are split where a hex escape would swallow the next letter, as with 0x84 before
    // "caf", and the s suffix keeps the embedded zeros. A changed field needs its lengths changed
    // too: the first part's 0x15 is 21 octets, from type 1, disposition 10, content ID 7 and
    // location 3.
    return "\x8C\x84\x98T1\0\x8D\x92"
           "\xBA\x84"                   // a content class, whose value looks like Content-Type
           "\x89\x0E\x80+1/TYPE=PLMN\0" // From
           "\x96\x06\x84"
           "caf\xE9\0"                    // Subject, in ISO-8859-1
           "\x88\x05\x81\x03\x01\x51\x80" // Expiry
           "\x8A\x82"                     // Message class
           "\x84\x1A\xB3\x81\xEA\x8A<s>\0\x89"
           "application/smil\0"
           "\x02"
           "\x15\x03\x9E"
           "\xAE\x08\x81\x86x.jpg\0" // Content-Disposition
           "\xC0\"<p1>\0\x8Ep\0"
           "JPG"
           "\x23\x02\x14TEXT/PLAIN\0\x81\x84\x85t.txt\0"
           "X-A\0b\0\xC0\"<tx1>\0"
           "hi"s;
}

/// A value length and the octets that it announces, fewer than 128.
std::string sized(const std::string& value)
{
    // A length up to 30 takes one octet. From 31 on, 0x1F announces a separate length octet, so a
    // value of 32 octets begins with 0x1F 0x20.
    const std::string length(1, char(value.size()));
    return (value.size() < 0x1F ? length : "\x1F" + length) + value;
}

/// One body entry of a content type written in its general form, part headers and data.
std::string bodyEntry(const std::string& contentType, const std::string& headers,
                      const std::string& data)
{
    const std::string fields = sized(contentType) + headers;
    // The brackets join the data length to a string first; two chars added directly would give an
    // int. Both lengths must stay below 128 to fit one octet.
    return char(fields.size()) + (char(data.size()) + fields) + data;
}

/// A Latin-1 text and a named picture, in a message whose start and type, charset and names are
/// coded, or named by text as some phones write them.
std::string messageWithParameters(bool namedByText)
{
    // The textual form mixes upper and lower case, and its quoted values have an opening quote but
    // no closing one. Both forms must parse to the same values, without that quote.
    const std::string related = namedByText ? "\xB3Start\0<pres.smil>\0TYPE\0\"application/smil\0"s
                                            : "\xB3\x8A<pres.smil>\0\x89"
                                              "application/smil\0"s;
    const std::string text = namedByText ? "text/plain\0charset\0ISO-8859-1\0name\0words.txt\0"s
                                         : "\x83\x81\x84\x85words.txt\0"s;
    const std::string picture =
        namedByText ? "image/jpeg\0Name\0\"photo.jpg\0"s : "\x9E\x85photo.jpg\0"s;
    return "\x8C\x84\x98T1\0\x8D\x92\x89\x0E\x80+1/TYPE=PLMN\0\x84"s + sized(related) + "\x02"
           + bodyEntry(text, "\xC0\"<t1>\0"s,
                       "Gr\xFC\xDF"
                       "e")
           + bodyEntry(picture, "\xC0\"<p1>\0"s, "\xFF\xD8\xFF\xD9");
}

TEST(Codec, WritesTheExactOctets)
{
    CMMSCodec2 codec;
    CMMSHeader& header = *codec.GetHeader();
    header.SetTransactionID("T");
    EXPECT_EQ(encoded(codec), "\x8C\x80\x98T\0\x8D\x92\x89\x01\x81\x84\xA3\0"s);

    header.SetFrom(u"+1");
    header.AddTo(u"+2");
    header.SetSubject(u"Hi");
    header.SetStartParam("<pres.smil>");
    addPart(codec, "pres.smil", "application/smil", "abc");
    addPart(codec, "ä", "audio/x-wav", "w")->PutContentID(nullptr);
    // The lengths nest. The sender's 0x10 is 16: one octet, the length 0x0E, and the 14 octets it
    // announces. The first part's 0x2D is 45: 1 + 19 for the type, 11 for the location and 14 for
    // the content ID. The second name has 0x7F in front because it begins with an octet above 127.
    EXPECT_EQ(encoded(codec), "\x8C\x80\x98T\0\x8D\x92"
                              "\x89\x10\x80\x0E\xEA+1/TYPE=PLMN\0"
                              "\x97\x0E\xEA+2/TYPE=PLMN\0"
                              "\x96\x04\xEAHi\0"
                              "\x84\x1F\x20\xB3\x89"
                              "application/smil\0\x8A<pres.smil>\0"
                              "\x02"
                              "\x2D\x03\x13"
                              "application/smil\0\x81\xEA\x8Epres.smil\0\xC0\"<pres.smil>\0"
                              "abc"
                              "\x14\x01\x0C"
                              "audio/x-wav\0\x8E\x05\xEA\x7Fä\0w"s);
}

TEST(Codec, ReadsBackWhatItWrote)
{
    CMMSCodec2 writer;
    compose(writer);
    CMMSCodec2 reader;
    ASSERT_EQ(reader.ParseMmsMessage(fileWith("ö.mms", encoded(writer)).toStdU16String().c_str()),
              kOk);

    const CMMSHeader& header = *reader.GetHeader();
    EXPECT_EQ(std::u16string(header.GetFrom()), writer.GetHeader()->GetFrom());
    EXPECT_EQ(header.GetDate(), 1'700'000'000u);
    EXPECT_EQ(header.CountRecipients(true, false, false), 2);
    EXPECT_TRUE(header.RecipientExists(u"+15550102", true, true, true));
    EXPECT_STREQ(header.GetStartParamType(), "application/smil");
    ASSERT_EQ(reader.GetMultipartContainer()->GetCountOfFiles(), 5);
    EXPECT_EQ(partAt(reader, 4).GetContentCodepage(), 65001);
    // Encoding the parsed message again compares all the octets at once, and so covers fields with
    // no expectation of their own, such as the transaction ID.
    EXPECT_EQ(encoded(reader), encoded(writer));
}

TEST(Codec, AnIndependentDissectorAgrees)
{
    CMMSCodec2 codec;
    compose(codec);
    const QByteArray report = dissect(encoded(codec));
    for (const char* expected :
         {"To: +15550101/TYPE=PLMN", "To: ann@example.org", "Cc: +15550102/TYPE=PLMN",
          "Subject: Holiday", "Start: <pres.smil>", "Content-Location: waves.amr", "image/jpeg",
          "audio/amr", "audio/x-wav", "\"<words.txt>\"", "Part: 5, content-type: text/plain"})
        EXPECT_TRUE(report.contains(expected)) << expected << report.constData();
    EXPECT_FALSE(report.contains("Malformed")) << report.constData();
    EXPECT_FALSE(dissect(receivedMessage()).contains("Malformed"));
}

TEST(Codec, ReadsParametersNamedByText)
{
    CMMSCodec2 coded;
    CMMSCodec2 named;
    ASSERT_GT(parse(coded, messageWithParameters(false)), 0);
    ASSERT_GT(parse(named, messageWithParameters(true)), 0);

    for (CMMSCodec2* codec : {&coded, &named}) {
        const CMMSHeader& header = *codec->GetHeader();
        EXPECT_EQ(header.GetContentType(), kMultipartRelated);
        EXPECT_STREQ(header.GetStartParam(), "<pres.smil>");
        EXPECT_STREQ(header.GetStartParamType(), "application/smil");

        ASSERT_EQ(codec->GetMultipartContainer()->GetCountOfFiles(), 2);
        CMultipartFile& text = partAt(*codec, 0);
        EXPECT_EQ(text.GetFileType(), kTypeTextPlain);
        EXPECT_EQ(text.GetContentCodepage(), 28591);
        EXPECT_STREQ(text.GetFilename(), "words.txt");
        EXPECT_STREQ(text.GetContentID(), "t1");
        CMultipartFile& picture = partAt(*codec, 1);
        EXPECT_EQ(picture.GetFileType(), 0x1E);
        EXPECT_STREQ(picture.GetFilename(), "photo.jpg");
        EXPECT_STREQ(picture.GetContentID(), "p1");
        EXPECT_EQ(dataOf(picture), "\xFF\xD8\xFF\xD9");
    }

    // A phone that names parameters may name the message's type too.
    const std::pair<std::string, std::uint8_t> types[] = {
        {"application/vnd.wap.multipart.related\0start\0<pres.smil>\0"s, kMultipartRelated},
        {"application/x-of-its-own\0start\0<pres.smil>\0"s, 0}};
    for (const auto& [type, code] : types) {
        CMMSCodec2 codec;
        // The octets stop after the content type, so no parts follow and the result is 0 rather
        // than an error. An unknown type gives code 0, and its start parameter is not kept.
        EXPECT_EQ(parse(codec, "\x8C\x84\x84"s + sized(type)), 0);
        EXPECT_EQ(codec.GetHeader()->GetContentType(), code);
        EXPECT_STREQ(codec.GetHeader()->GetStartParam(), code ? "<pres.smil>" : nullptr);
    }

    // The dissector names a parameter as the message does: by its code's name, or its own.
    for (const bool namedByText : {false, true}) {
        const QByteArray report = dissect(messageWithParameters(namedByText)).toLower();
        const char* picture = namedByText ? "name: \"photo.jpg\"" : "name: photo.jpg";
        for (const char* expected : {"start: <pres.smil>", "charset: iso-8859-1", "name: words.txt",
                                     picture, "content-id: \"<t1>\"", "content-id: \"<p1>\""})
            EXPECT_TRUE(report.contains(expected)) << expected << report.constData();
        EXPECT_FALSE(report.contains("malformed")) << report.constData();
    }
}

TEST(Codec, PassesOverWhatItDoesNotKnow)
{
    CMMSCodec2 codec;
    ASSERT_GT(parse(codec, receivedMessage()), 0);
    const CMMSHeader& header = *codec.GetHeader();
    // The earlier field 0xBA has the value 0x84, which is also the code of Content-Type. A parser
    // that passed over only the field name would take that value for the next field and miss the
    // subject.
    EXPECT_EQ(std::u16string(header.GetSubject()), u"café");
    EXPECT_EQ(std::u16string(header.GetFrom()), u"+1");
    // The octets 0x01 0x51 0x80 give 65536 + 20736 + 128 = 86400, a day in seconds.
    EXPECT_EQ(header.GetExpiryTime().value, 86400u);
    EXPECT_EQ(header.GetMessageClass().classOctet, MMSMessageClass_s::kInformational);
    EXPECT_STREQ(header.GetStartParam(), "<s>");

    ASSERT_EQ(codec.GetMultipartContainer()->GetCountOfFiles(), 2);
    EXPECT_STREQ(partAt(codec, 0).GetFilename(), "p");
    EXPECT_TRUE(partAt(codec, 0).DoesContentIDMatch(u"p1"));
    EXPECT_EQ(dataOf(partAt(codec, 0)), "JPG");
    EXPECT_EQ(partAt(codec, 1).GetFileType(), kTypeTextPlain);
    EXPECT_EQ(partAt(codec, 1).GetContentCodepage(), 28591);
    EXPECT_STREQ(partAt(codec, 1).GetFilename(), "t.txt");
    EXPECT_STREQ(partAt(codec, 1).GetContentID(), "tx1");
}

TEST(Codec, RefusesBrokenMessages)
{
    const std::string header = "\x8C\x80\x84\xA3";
    // In turn: no message type at the start; a length of six octets, more than 32 bits can hold; a
    // part with no data; a content type announcing 5 octets within headers of 1; a header length
    // of 0xFFFFFFFF, which added to the data length 2 would wrap to 1 in 32 bits; and a count of
    // 0xFFFFFFFF with one part present.
    const std::pair<std::string, int> cases[] = {
        {"\x8D\x92\x84\xA3", kBadHeader},
        {"\x8C\x80\x96\x1F\xFF\xFF\xFF\xFF\xFF\x7F\x84\xA3", kBadHeader},
        {header + "\x01\x01\0\x83"s, kBadBodyEntry},
        {header + "\x01\x01\x01\x05x", kBadBodyEntry},
        {header + "\x01\x8F\xFF\xFF\xFF\x7F\x02\x83x", kBadBodyEntry},
        {header + "\x8F\xFF\xFF\xFF\x7F\x01\x01\x83x", kBadBodyEntry},
    };
    for (const auto& [message, result] : cases) {
        CMMSCodec2 codec;
        EXPECT_EQ(parse(codec, message), result);
    }

    const std::string whole = receivedMessage();
    // No shortened message may report a positive count, even when its first part is complete.
    for (std::size_t length = 1; length < whole.size(); ++length) {
        CMMSCodec2 codec;
        EXPECT_LE(parse(codec, whole.substr(0, length)), 0) << length;
    }
}

TEST(Codec, PartHeadersEndWhereTheDataBegins)
{
    CMultipartFile part;
    const std::string entry = "\x01\x04\xFE\xC0id\0"s;
    // The entry declares 1 octet of headers and 4 of data, so 2 + 1 + 4 = 7 are used. The data
    // begins with 0xC0, which among the headers would introduce a content ID; reading past the
    // header length would set one.
    EXPECT_EQ(CMMSCodec2().ReadMultipartFile(octetsOf(entry), int(entry.size()), &part), 7);
    EXPECT_EQ(part.GetFileType(), kTypeWav);
    EXPECT_EQ(part.GetContentID(), nullptr);
}

TEST(Codec, ReportsFileTroubleAndKeepsTheEarlierFile)
{
    CMMSCodec2 codec;
    EXPECT_EQ(codec.ParseMmsMessage(u""), kMissingArgument);
    EXPECT_EQ(codec.ParseMmsMessage(u"/no/such.mms"), kCannotOpenFile);
    EXPECT_EQ(codec.ParseMmsMessage(fileWith("empty.mms", "").toStdU16String().c_str()),
              kEmptyFile);
    EXPECT_EQ(writeMessage(codec, "/no/such.mms"), kCannotReadOrCreateFile);

    const QString locked = fileWith("locked.mms", "earlier");
    QFile::setPermissions(locked, QFile::ReadOwner);
    EXPECT_EQ(writeMessage(codec, locked), kFileNotWritable);

    compose(codec);
    const QString earlier = fileWith("out/earlier.mms", "earlier");
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit tight{100, usual.rlim_max};
    // By default this signal ends the process when a write passes the limit; once ignored, the
    // write fails with EFBIG instead. Only the soft limit is lowered, so it can be raised again.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    // Both writes finish before any expectation, as the limit would also apply to a file that
    // receives the test output. The braces fix their order from left to right.
    const std::pair results{writeMessage(codec, earlier), writeMessage(codec, earlier + ".new")};
    setrlimit(RLIMIT_FSIZE, &usual);
    EXPECT_EQ(results, std::pair(EFBIG, EFBIG));
    EXPECT_EQ(support::readFile(earlier), "earlier");
    // One entry means that neither the .new file nor a hidden temporary one is left behind.
    EXPECT_EQ(QFileInfo(earlier).dir().entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(Header, CopiesAndClears)
{
    CMMSHeader header;
    header.SetVersion(1, 0);
    char16_t version[5];
    // A size of 4 is refused although "1.0" and its terminator need just that; with 5 the call
    // succeeds and returns the length, 3.
    EXPECT_EQ(header.GetVersionString(version, 4), 0);
    ASSERT_EQ(header.GetVersionString(version, 5), 3);
    EXPECT_EQ(std::u16string(version), u"1.0");

    header.ClearHeaderData();
    header.AddBCC(u"");
    header.AddBCC(u"+3");
    CMMSHeader copy(header);
    EXPECT_STREQ(copy.GetTransactionID(), header.GetTransactionID());
    EXPECT_EQ(copy.GetMessageType(), 0);
    int index = 0;
    // The empty address was not stored, so the first one read is +3. The call changes the index,
    // and sets it to -1 at the end of the list.
    EXPECT_EQ(std::u16string(copy.GetNextBCC(index)), u"+3");
    EXPECT_EQ(copy.GetNextBCC(index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST(Part, TakesNameAndTypeFromItsFile)
{
    // Case is ignored, and a path without a dot is taken as the extension itself. The ending "ml"
    // checks that a mere tail of "html" does not match.
    const std::pair<const char16_t*, std::uint8_t> cases[] = {{u"/a/PIC.JPG", 0x1E},
                                                              {u"html", 0x02},
                                                              {u"x.a", kTypeNone},
                                                              {u"x.ml", kTypeNone},
                                                              {u"x.", kTypeNone}};
    for (const auto& [path, type] : cases)
        EXPECT_EQ(CMultipartFile::FileTypeFromFileExtension(path), type);

    CMultipartFile part;
    EXPECT_EQ(part.LoadFile(fileWith("Clip.3GP", "video").toStdU16String().c_str()), 5);
    EXPECT_STREQ(part.GetFilename(), "Clip.3gp");
    EXPECT_STREQ(part.GetMIMEType(), "video/3gpp");
    const QString copy = fileWith("copy", "");
    EXPECT_TRUE(part.SaveData(copy.toStdU16String().c_str()));
    EXPECT_EQ(support::readFile(copy), "video");
}

TEST(Part, LaysOutSmilOnceAndMayBeListedTwice)
{
    CMMSCodec2 codec;
    CMultipartFile* part = addPart(codec, "s", nullptr, "<smil><b/>\r\n</smil>");
    // Breaks are added only where none stood, so the one before the closing tag is not doubled and
    // a second pass has nothing to change.
    EXPECT_TRUE(part->CheckAndReformatSMIL());
    EXPECT_EQ(dataOf(*part), "<smil>\r\n<b/>\r\n</smil>\r\n");
    EXPECT_FALSE(part->CheckAndReformatSMIL());
    // The same pointer now fills two places, and the codec is destroyed right after, so the
    // container must not delete it once for each place.
    EXPECT_EQ(codec.GetMultipartContainer()->AttachMultipartFile(part), 2);
}

} // namespace
