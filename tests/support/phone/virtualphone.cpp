/*
 * Drives a virtual phone through the vphone program, one process for each command. The commands
 * pass through runChecked(), which puts the serial after the command's name and turns a failed run
 * into a failure of the test; the destructor alone starts the program directly, without that
 * check. Files go another way: pcPath() learns from the program which PC folder stands for each of
 * the phone's memories, and the contents are then read and written there.
 */
#include "support/phone/virtualphone.h"

#include "support/files.h"
#include "support/process.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <atomic>

namespace support {
namespace {

QString nextSerial()
{
    // The first phone of a process gets 350000000000001. The counter is atomic, so two threads
    // cannot draw the same serial.
    static std::atomic<qint64> last = 350'000'000'000'000;
    return QString::number(++last);
}

QString hexadecimal(std::int32_t code)
{
    // The unsigned cast keeps the sign out of the text: -1 becomes 0xffffffff.
    return u"0x%1"_qs.arg(std::uint32_t(code), 0, 16);
}

} // namespace

VirtualPhone::VirtualPhone(const QStringList& options)
    : VirtualPhone(nextSerial(), options)
{}

VirtualPhone::VirtualPhone(const QString& serial, const QStringList& options)
    : m_serial(serial)
{
    run(u"create"_qs, options);
    plug();
}

VirtualPhone::VirtualPhone(Existing existing)
    : m_serial(std::move(existing.serial))
    , m_owned(false)
{}

VirtualPhone VirtualPhone::existing(const QString& serial)
{
    // Built directly in the caller's object, which is why this works although the class can be
    // neither copied nor moved.
    return VirtualPhone(Existing{serial});
}

VirtualPhone::~VirtualPhone()
{
    // The test may have removed it already.
    if (m_owned)
        support::run(u"vphone"_qs, {u"remove"_qs, m_serial});
}

const char16_t* VirtualPhone::wideSerial() const
{
    // The pointer leads into m_serial, so it is valid only while this object lives.
    return reinterpret_cast<const char16_t*>(m_serial.utf16());
}

QByteArray VirtualPhone::run(const QString& command, const QStringList& arguments) const
{
    QByteArray output;
    runChecked(command, arguments, &output);
    return output;
}

bool VirtualPhone::runChecked(const QString& command, const QStringList& arguments,
                              QByteArray* output) const
{
    // For example, set({"limit", "groups", "3"}) runs "vphone set SERIAL limit groups 3".
    const Finished result = support::run(u"vphone"_qs, QStringList{command, m_serial} + arguments);
    // A failure is recorded but does not end the function, so the output is handed over from a
    // failed run too.
    EXPECT_EQ(result.exitCode, 0) << "vphone " << command.toStdString() << " ("
                                  << describeEnding(result) << "): " << result.errors.toStdString();
    if (output)
        *output = result.output;
    return result.exitCode == 0;
}

void VirtualPhone::plug() const
{
    run(u"plug"_qs);
}

void VirtualPhone::unplug() const
{
    run(u"unplug"_qs);
}

void VirtualPhone::select() const
{
    run(u"select"_qs);
}

void VirtualPhone::set(const QStringList& setting) const
{
    run(u"set"_qs, setting);
}

void VirtualPhone::seed(int contacts, int messages, int events) const
{
    run(u"seed"_qs, {u"--contacts"_qs, QString::number(contacts), u"--messages"_qs,
                     QString::number(messages), u"--events"_qs, QString::number(events)});
}

void VirtualPhone::deliver(const QString& from, const QString& text) const
{
    run(u"deliver"_qs, {u"--from"_qs, from, u"--text"_qs, text});
}

bool VirtualPhone::importFiles(const QStringList& paths) const
{
    return runChecked(u"import"_qs, paths);
}

void VirtualPhone::importData(const QString& suffix, const QByteArray& contents) const
{
    importFiles({writeFile(u"phone-import."_qs + suffix, contents)});
}

void VirtualPhone::fault(const QStringList& fault) const
{
    run(u"fault"_qs, fault);
}

void VirtualPhone::failCall(const QString& function, std::int32_t code, int nth) const
{
    fault({u"call"_qs, function, hexadecimal(code), u"--nth"_qs, QString::number(nth)});
}

void VirtualPhone::failItem(std::int32_t code, int nth) const
{
    fault({u"item"_qs, hexadecimal(code), u"--nth"_qs, QString::number(nth)});
}

void VirtualPhone::clearFaults() const
{
    fault({u"clear"_qs});
}

QJsonArray VirtualPhone::dump(const QString& what) const
{
    const QJsonDocument document = QJsonDocument::fromJson(run(u"dump"_qs, {what}));
    // Output that is no JSON array fails the test, and the caller gets an empty array.
    EXPECT_TRUE(document.isArray());
    return document.array();
}

qsizetype VirtualPhone::openHandleCount() const
{
    return dump(u"handles"_qs).size();
}

QString VirtualPhone::pcPath(const QString& phonePath) const
{
    // Asked for once and kept, so later calls start no process; a memory that the phone gains
    // afterwards is not found.
    if (m_memoryFolders.isEmpty()) {
        for (const QJsonValue memory : dump(u"memories"_qs))
            m_memoryFolders.insert(memory[u"drive"].toString(), memory[u"folder"].toString());
    }
    QStringList parts = phonePath.split(u'\\', Qt::SkipEmptyParts);
    // Only the drive is matched without regard to case. With a drive "E:" in folder /m,
    // `e:\Videos\a.mp4` becomes /m/Videos/a.mp4. value(0) also copes with a path that has no
    // parts, which the check below turns away before first() needs one.
    const QString folder = m_memoryFolders.value(parts.value(0).toUpper());
    if (folder.isEmpty()) {
        ADD_FAILURE() << phonePath.toStdString() << " lies on no memory of the phone";
        return {};
    }
    parts.first() = folder;
    return parts.join(u'/');
}

void VirtualPhone::putFile(const QString& phonePath, const QByteArray& contents) const
{
    writeFile(pcPath(phonePath), contents);
}

QByteArray VirtualPhone::fileContents(const QString& phonePath) const
{
    return readFile(pcPath(phonePath));
}

} // namespace support
