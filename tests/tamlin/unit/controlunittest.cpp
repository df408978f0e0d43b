/*
 * Drives the control unit through its public interface: opening files, reading and setting
 * parameters, callbacks, the override file, the log, and use from two threads. A RecordingUnit
 * wraps each unit and keeps the errors, warnings and statuses it reports, while ffprobe supplies
 * the expected media facts. The log is a file outside the unit that can lag behind, so tests that
 * depend on fresh lines wait for them. An OverrideFile has to exist before the unit is made, since
 * the unit takes the settings in while it is being set up.
 */
#include "recordingunit.h"

#include "platform/folders.h"
#include "support/files.h"
#include "support/media.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <gmock/gmock.h>

#include <QDir>

#include <atomic>
#include <thread>

using namespace tamlin;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The converted path is a temporary that lives until open() returns, which is as long as the
// pointer is needed here.
int open(RecordingUnit& unit, const QString& path)
{
    return unit->open(path.toStdU16String().c_str());
}

QString logText()
{
    const QString path = platform::knownFolder(platform::Folder::Temporary) + "/MMCULog2.txt";
    const QByteArray bytes = support::readFile(path);
    // The log is UTF-16, two bytes per character. The division drops an odd last byte, as can
    // occur while a line is being written.
    return QString(reinterpret_cast<const QChar*>(bytes.data()), bytes.size() / 2);
}

// Puts an override file into the scratch folder and makes that the current folder for as long as
// the object lives. Declared ahead of the unit, it also outlives it.
class OverrideFile
{
public:
    explicit OverrideFile(const QByteArray& content)
    {
        support::writeFile("TamlinConfiguration.xml", content);
        QDir::setCurrent(support::scratchPath());
    }
    ~OverrideFile() { QDir::setCurrent(m_formerFolder); }

private:
    // Initialized before the constructor's body runs, so it holds the folder from before the
    // change.
    QString m_formerFolder = QDir::currentPath();
};

TEST(ControlUnit, ReadsDurationAndTitleAsFfprobeDoes)
{
    const QStringList title{"-metadata", "title=Größe"};
    const QStringList amr{"-ar", "8000", "-ac", "1", "-c:a", "libopencore_amrnb"};
    const std::pair<QString, bool> files[] = {
        {support::makeTone("tön.mp3", 3, title), true},
        {support::makeTone("tone.m4a", 3, title), true},
        {support::makeTone("tone.amr", 3, amr), false},
        {support::makeClip("clip.3gp", {.seconds = 3, .size = {176, 144}, .options = amr}), false},
    };

    // One unit opens the files one after the other without a close() in between, so each open()
    // has to replace what the former file left in the parameters.
    RecordingUnit unit(IMMCU::PROCESS_TYPE_METAONLY);
    for (const auto& [path, hasTitle] : files) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_EQ(open(unit, path), IMMCU::ERROR_NONE);
        // The unit counts in milliseconds and the probe in seconds; 120 ms allow for different
        // ways of measuring.
        EXPECT_NEAR(unit.integer(u"source.duration"), support::probe(path).seconds * 1000, 120);
        EXPECT_EQ(unit.text(u"source.metadata.title"), hasTitle ? u"Größe" : u"<none>");
        EXPECT_EQ(unit.integer(u"source.container.video"), path.endsWith("3gp"));
    }
    // The clip was opened last, so its values are still there until close() resets them.
    EXPECT_EQ(unit.integer(u"source.video.width"), 176);
    EXPECT_EQ(unit->close(), IMMCU::ERROR_NONE);
    EXPECT_EQ(unit.integer(u"source.duration"), -1);
    EXPECT_THAT(unit.errors(), IsEmpty());
}

TEST(ControlUnit, DescribesPhoneFormatsWithItsOwnParsers)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"narrow.amr", "-ar 8000", "Recognized as AMR stream"},
        {"wide.amr", "-ar 16000 -c:a amr_wb", "Recognized as AMR stream"},
        {"stream.aac", "-ar 32000 -ac 2", "Recognized as ADTS stream"},
        {"constant.mp3", "-ar 44100 -ac 2 -b:a 128k", "Recognized as MP3 stream"},
        {"variable.mp3", "-ar 22050 -q:a 2", "Recognized as MP3 stream"},
        {"clip.3gp", "-c:v h263 -c:a amr_nb -ar 8000", "3GP/MP4 stream recognized"},
        {"clip.mp4", "-c:v libx264 -pix_fmt yuv420p -profile:v baseline -ac 2",
         "3GP/MP4 stream recognized"},
    };

    RecordingUnit unit(IMMCU::PROCESS_TYPE_METAONLY);
    // Two names start with "clip" and get a picture; the others are sound alone. The options are
    // split at spaces, so none of them may contain one.
    for (const auto& [name, optionText, logLine] : cases) {
        SCOPED_TRACE(name);
        const QStringList options = QString(optionText).split(' ');
        const QString path =
            QString(name).startsWith("clip")
                ? support::makeClip(name, {.seconds = 3, .size = {176, 144}, .options = options})
                : support::makeTone(name, 3, options);
        const support::Probe probe = support::probe(path);
        const QString line = logLine;
        // A line may already be in the log, as with the two AMR cases, which expect the same text.
        // Counting shows that this open() has added one.
        const qsizetype linesBefore = logText().count(line);

        ASSERT_EQ(open(unit, path), IMMCU::ERROR_NONE);
        EXPECT_TRUE(support::waitUntil([&] { return logText().count(line) > linesBefore; }));
        EXPECT_NEAR(unit.integer(u"source.duration"), 1000 * probe.seconds, 120);
        EXPECT_EQ(unit.integer(u"source.audio.samplerate"),
                  probe.audio["sample_rate"].toString().toInt());
        EXPECT_EQ(unit.integer(u"source.audio.channels"), probe.audio["channels"].toInt());
        // Sound files have no video stream in the probe, and so nothing to compare.
        if (!probe.video.isEmpty()) {
            EXPECT_EQ(unit.integer(u"source.video.width"), probe.video["width"].toInt());
            EXPECT_EQ(unit.integer(u"source.video.height"), probe.video["height"].toInt());
        }
    }
}

TEST(ControlUnit, RecordsAMissingFile)
{
    RecordingUnit unit(IMMCU::PROCESS_TYPE_METAONLY);
    EXPECT_EQ(unit->open(u"/no/such.mp3"), IMMCU::ERROR_NOTFOUND);
    // One failed open() gives both a warning and an error; the warning names the path, the error
    // describes the cause.
    EXPECT_THAT(unit.warnings(), ElementsAre(IMMCU::WARNING_IO_NOTFOUND));
    EXPECT_THAT(unit.errors(), ElementsAre(IMMCU::ERROR_NOTFOUND));

    EXPECT_EQ(std::u16string(readParameter(*unit, u"process.warning.E0000")->getDescription()),
              u"/no/such.mp3 not found");
    EXPECT_EQ(unit.text(u"process.error.description"),
              u"The requested data source or resource was not found");
    EXPECT_EQ(unit.text(u"process.error.E0000_info.description"), u"Opening file read");
    EXPECT_EQ(unit.integer(u"process.error.E0000_info.ifacecall"), IMMCU::INTERFACE_CALL_OPEN);
    EXPECT_EQ(unit.integer(u"process.error.call"), IMMCU::INTERFACE_CALL_OPEN);
    // Errors have a code entry for the latest one; warnings have none.
    EXPECT_FALSE(readParameter(*unit, u"process.warning.code"));

    // Nothing is open, so this fails too, and it is filed as E0001 behind the E0000 of the failed
    // open().
    EXPECT_EQ(unit->process(), IMMCU::ERROR_NOTPERMITTED);
    EXPECT_EQ(unit.integer(u"process.error.E0001"), IMMCU::ERROR_NOTPERMITTED);

    ASSERT_EQ(open(unit, support::makeTone("tone.mp3")), IMMCU::ERROR_NONE);
    ASSERT_EQ(unit->close(), IMMCU::ERROR_NONE);
    // A successful open() and close() clear the numbered errors, but the code of the last error
    // stays.
    EXPECT_FALSE(readParameter(*unit, u"process.error.E0000"));
    EXPECT_EQ(unit.integer(u"process.error.code"), IMMCU::ERROR_NOTPERMITTED);
}

TEST(ControlUnit, RefusesWhatItCannotDo)
{
    RecordingUnit unit(IMMCU::PROCESS_TYPE_METAONLY);
    // A null path is refused with an error code rather than being read.
    EXPECT_EQ(unit->open(nullptr), IMMCU::ERROR_INVALID_PARAM);
    // With nothing open these three have nothing to end, and their codes add up to no error.
    EXPECT_EQ(unit->close() + unit->pause() + unit->stop(), IMMCU::ERROR_NONE);

    // 100 bytes are too few to recognize a format, which is told apart from a file that is
    // missing. The null path before it left no warning.
    EXPECT_EQ(open(unit, support::writeFile("short.mp3", QByteArray(100, 'x'))),
              IMMCU::ERROR_OUTOFRESOURCE);
    EXPECT_THAT(unit.warnings(), ElementsAre(IMMCU::WARNING_IO_NOTENOUGHDATA));
    EXPECT_NE(open(unit, support::writeFile("text.avi", QByteArray(2000, 'x'))), IMMCU::ERROR_NONE);

    // The failures must not spoil the unit for a good file. Even with one open, a unit made for
    // metadata alone may not process it.
    ASSERT_EQ(open(unit, support::makeTone("tone.mp3")), IMMCU::ERROR_NONE);
    EXPECT_EQ(unit->process(), IMMCU::ERROR_NOTPERMITTED);
    // Four calls above return an error but three are recorded, so a returned code does not always
    // come with a recorded error.
    EXPECT_EQ(unit.errors().size(), 3u);
}

TEST(ControlUnit, OffersABufferForPushedData)
{
    RecordingUnit unit(IMMCU::PROCESS_TYPE_METAONLY);
    ASSERT_EQ(unit.set(u"source.type", 1), IMMCU::ERROR_NONE);
    // Setting the maximum size makes the segment available as a byte buffer of that size, which a
    // client then fills and follows with the actual size.
    ASSERT_EQ(unit.set(u"source.pushdata.maxsize", 4096), IMMCU::ERROR_NONE);
    const ParameterCopy offered = readParameter(*unit, u"source.pushdata.segment");
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->getType(), ParameterElement::BYTE_BUFFER);
    EXPECT_EQ(offered->getSize(), 4096u);

    // A size beyond the buffer is taken as the buffer's.
    ParameterElement bytes(QByteArray(4096, 'x').constData(), 4096);
    EXPECT_EQ(unit->setParameters(u"source.pushdata.segment", &bytes), IMMCU::ERROR_NONE);
    EXPECT_EQ(unit.set(u"source.pushdata.size", 10000), IMMCU::ERROR_NONE);
    EXPECT_THAT(unit.errors(), IsEmpty());
}

TEST(ControlUnit, ChecksParameterAccess)
{
    RecordingUnit unit(IMMCU::PROCESS_TYPE_PLAYBACK);
    // An unknown name and a value of the wrong type give different errors.
    EXPECT_EQ(unit.set(u"process.nothing", 1), IMMCU::ERROR_NOTFOUND);
    EXPECT_EQ(unit.set(u"process.type", u"text"), IMMCU::ERROR_INVALID_PARAM);

    ParameterElement own(7);
    // The caller passes the address of a pointer to its own element, and the value is written into
    // that element.
    ParameterElement* pointer = &own;
    EXPECT_EQ(unit->getParameters(u"process.progress.percentage", &pointer),
              IMMCU::ERROR_NOTSUPPORTED);
    EXPECT_EQ(unit->getParameters(u"process.callback.resolution", &pointer), IMMCU::ERROR_NONE);
    // 50 is the value without an override file; MergesTheOverrideFile replaces it.
    EXPECT_EQ(own.getIntegerValue(), 50);
    // The element belongs to the caller, so the unit has nothing to free and says so.
    EXPECT_EQ(unit->freeParameters(&own), IMMCU::ERROR_NOTFOUND);

    // Asking for a whole set needs a list head; the unit hangs one record per parameter behind it.
    ParameterElement head(ParameterElement::PARAMETER_LIST);
    pointer = &head;
    ASSERT_EQ(unit->getParameters(u"process.progress", &pointer), IMMCU::ERROR_NONE);
    std::vector<std::u16string> names;
    // The end of the list is a record without an element, not a null pointer, so the loop must
    // test the element.
    for (ParameterElement* record = head.getNext(); record->getListElement();
         record = record->getNext())
        names.push_back(record->getListElementKeyStr());
    EXPECT_THAT(names, ElementsAre(u"crop", u"percentage", u"position", u"status"));
    // Records cannot be freed from the middle. The list goes as a whole through its head, which is
    // the caller's and stays, with nothing behind it.
    EXPECT_EQ(unit->freeParameters(head.getNext()), IMMCU::ERROR_NOTPERMITTED);
    EXPECT_EQ(unit->freeParameters(&head), IMMCU::ERROR_NONE);
    EXPECT_EQ(head.getNext(), nullptr);
}

TEST(ControlUnit, CallsAPlainFunctionAndRefusesAForeignObject)
{
    // The lambda must have no captures to become a plain function pointer, so it needs a static to
    // report through. The value is reset because a static outlasts a repeated run of the test.
    static std::atomic<int> lastKind;
    lastKind = -1;
    const IMMCUCallbackFunction function = [](IMMCU*, int kind) { lastKind = kind; };
    // Zeroed memory that is no callback object. Calling a method through it would follow a null
    // pointer, so the unit has to notice before it calls.
    std::uint64_t foreign[4] = {};

    RecordingUnit unit(IMMCU::PROCESS_TYPE_PLAYBACK);
    unit.set(u"process.callback.function", reinterpret_cast<void*>(function));
    unit.set(u"process.callback.error", static_cast<void*>(foreign));
    unit->process();
    EXPECT_EQ(lastKind, 1);
    EXPECT_THAT(unit.errors(), IsEmpty());
}

TEST(ControlUnit, KeepsTheLibrariesWhileAnyUnitLives)
{
    // The second round starts after the last unit has gone, so what was released then must be set
    // up afresh.
    for (int round = 0; round < 2; ++round) {
        auto first = std::make_unique<RecordingUnit>(IMMCU::PROCESS_TYPE_PLAYBACK);
        RecordingUnit second(IMMCU::PROCESS_TYPE_SOURCEANALYZE);
        first.reset();
        // This unit is made and destroyed within the statement. Neither its end nor that of the
        // first may take away what the second still uses.
        RecordingUnit{IMMCU::PROCESS_TYPE_PLAYBACK};

        EXPECT_TRUE(readParameter(*second, u"global.KavrelModuleLibrary.KavrelSource"));
        EXPECT_TRUE(
            readParameter(*second, u"process.configurationContext.KavrelPreviewer.function"));
        EXPECT_EQ(second.integer(u"process.callback.E0003_interface_range.min"), 1001);
        // The list of callback types must not grow with the number of units.
        EXPECT_FALSE(readParameter(*second, u"global.callbackTypes.E0004"));
    }
}

TEST(ControlUnit, MergesTheOverrideFile)
{
    // A parameter element has no name of its own and is filed under the next free number, here
    // E0009. An element with a known name, such as resolution, replaces the value in place, so 50
    // becomes 7.
    const OverrideFile file(R"(<Tamlin>
        <global><errorCodes><parameter type="INTEGER" description="x">9</parameter></errorCodes></global>
        <process><callback><resolution type="INTEGER">7</resolution></callback></process>
    </Tamlin>)");
    RecordingUnit unit(IMMCU::PROCESS_TYPE_PLAYBACK);
    EXPECT_EQ(unit.integer(u"global.errorCodes.E0009"), 9);
    EXPECT_EQ(unit.integer(u"process.callback.resolution"), 7);
}

TEST(ControlUnit, LogsAWrongOverrideFileAndDumps)
{
    // The setting is well placed apart from the root element, so the 0 below shows that nothing
    // under a wrong root is taken over.
    const OverrideFile file(
        R"(<Other><process><dump_recursive type="INTEGER">7</dump_recursive></process></Other>)");
    RecordingUnit unit(IMMCU::PROCESS_TYPE_PLAYBACK);
    EXPECT_EQ(unit.integer(u"process.dump_recursive"), 0);
    // Setting this parameter is a command: it writes the named set to the log, one line per
    // parameter.
    unit.set(u"process.dump_parameters", u"process.control");

    const QString log = logText();
    // The file starts with a byte order mark, and its lines end in a carriage return and a line
    // feed.
    EXPECT_TRUE(log.startsWith(u"\uFEFFHarvane/Tamlin log file, component version 7.1.74.0\r\n"));
    EXPECT_TRUE(log.contains(":XMLImporter::#E# "));
    EXPECT_TRUE(log.contains("XML has wrong or missing document root tag 'Tamlin'"));
    EXPECT_TRUE(log.contains("#ParameterDump#:     |-seek, INTEGER -1"));
}

TEST(ControlUnit, SurvivesDamagedOverrideFiles)
{
    // The links lead in a circle: a.e becomes b.c.e, that becomes a.d.c.e, and so on, so a lookup
    // has to give up at some point. The other entries put a wrong type, or a set in place of a
    // value, where the unit has its own parameters.
    const QByteArray whole = R"(<Tamlin><a type="SYMLINK">b.c</a><b type="SYMLINK">a.d</b>
        <component_handle type="STRING">x</component_handle><source type="INTEGER">1</source>
        <process><type description="d"><x type="DOUBLE">1</x></type></process></Tamlin>)";
    // At every fifth byte the text is tried once cut off and once with a single bit changed. The
    // bit runs from 0 to 6, for example bit 3 at position 10, so each byte stays ASCII. Position 0
    // gives an empty file.
    for (qsizetype at = 0; at < whole.size(); at += 5) {
        QByteArray flipped = whole;
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << at % 7));
        for (const QByteArray& content : {whole.left(at), flipped}) {
            const OverrideFile file(content);
            RecordingUnit unit(IMMCU::PROCESS_TYPE_METAONLY);
            EXPECT_LE(unit.integer(u"a.e"), 0);
            // Whatever the file did, the unit must still answer an ordinary call in the ordinary
            // way.
            EXPECT_EQ(unit->open(u"/no/such.mp3"), IMMCU::ERROR_NOTFOUND);
        }
    }
}

TEST(ControlUnit, LogsItsMakingAndItsEnd)
{
    {
        // The inner block ends the unit here, as the second half of the expected lines comes from
        // its destruction.
        const RecordingUnit unit(IMMCU::PROCESS_TYPE_PLAYBACK);
    }

    const char* const lines[] = {"Initializing MMCU",
                                 "Creating parameter set",
                                 "Creating Initial Process parameters",
                                 "Creating Source",
                                 "Creating Destination",
                                 "Creating Filter",
                                 "Creating process thread",
                                 "Initialization complete",
                                 "Starting cleanup",
                                 "Ending all ongoing operations",
                                 "Destroying process thread",
                                 "Destroying Destination",
                                 "Destroying Filter",
                                 "Destroying Source",
                                 "Destroying parameter set",
                                 "Cleanup complete"};
    EXPECT_TRUE(support::waitUntil([] { return logText().contains("Cleanup complete"); }));
    const QString log = logText();
    qsizetype at = 0;
    for (const char* line : lines) {
        // Each search starts where the former line was found, so the lines must come in this
        // order, with others allowed in between. The check has to follow at once, for a start of
        // -1 would make Qt search from the end.
        at = log.indexOf(line, at);
        ASSERT_GE(at, 0) << line;
    }
}

TEST(ControlUnit, ServesTwoThreadsWhoseCallbacksCallBack)
{
    const QString tone = support::makeTone("tone.mp3");
    // Both threads run this with units of their own and share just the tone, which is only read. A
    // failed ASSERT returns from the lambda and so ends the work of that thread alone.
    const auto work = [&] {
        for (int round = 0; round < 25; ++round) {
            RecordingUnit unit(IMMCU::PROCESS_TYPE_METAONLY);
            // The callback calls back into the unit that is reporting. That must neither deadlock
            // nor upset the call in progress.
            unit.reaction = [&](const RecordingUnit::Event&) { unit->close(); };
            EXPECT_EQ(open(unit, tone), IMMCU::ERROR_NONE);
            EXPECT_EQ(unit->process(), IMMCU::ERROR_NOTPERMITTED);
            // The refused process() is reported, the reaction closes the file, and its duration is
            // gone.
            EXPECT_EQ(unit.integer(u"source.duration"), -1);
            EXPECT_EQ(unit->open(u"/no/such.mp3"), IMMCU::ERROR_NOTFOUND);
        }
        // A run, which a callback ends while the run's own threads post more.
        for (int round = 0; round < 5; ++round) {
            RecordingUnit unit(IMMCU::PROCESS_TYPE_SOURCEANALYZE);
            // Closing on the first running status ends the run from inside one of its own
            // callbacks.
            unit.reaction = [&](const RecordingUnit::Event& event) {
                if (event.type == IMMCU::CALLBACK_TYPE_PROGRESS
                    && event.code == IMMCU::STATUS_RUNNING)
                    unit->close();
            };
            ASSERT_EQ(open(unit, tone), IMMCU::ERROR_NONE);
            EXPECT_EQ(unit->process(), IMMCU::ERROR_NONE);
            // The end comes from other threads, so it has to be waited for. Any last status but
            // starting or running counts as the end; the test for empty guards back().
            EXPECT_TRUE(support::waitUntil([&] {
                const std::vector<int> statuses = unit.statuses();
                return !statuses.empty() && statuses.back() != IMMCU::STATUS_STARTING
                       && statuses.back() != IMMCU::STATUS_RUNNING;
            }));
        }
    };
    // The thread joins in its destructor. Declared last, it is destroyed first, while the tone
    // that it refers to still exists.
    const std::jthread other(work);
    work();
}

} // namespace
