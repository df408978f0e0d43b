// A run that keeps a change on the PC on purpose, as the main window tells it: complete, with a
// warning that names what stayed, not as a run that was stopped or failed.

#include "mainwindowfixture.h"

#include "platform/folders.h"
#include "platform/registry.h"
#include "support/files.h"
#include "support/pczone.h"
#include "support/process.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

using namespace mainwindowtest;

namespace {

constexpr int kTitleField = 8;
constexpr int kStartField = 6;

class KeptChange : public MainWindow
{
protected:
    void SetUp() override
    {
        m_zone.emplace("Europe/Berlin");
        MainWindow::SetUp();
    }

    void TearDown() override
    {
        MainWindow::TearDown();
        m_zone.reset();
    }

    /// Runs as the user does with Synchronise, until the run has ended and headed the window.
    [[nodiscard]] bool synchronise()
    {
        m_dialog.SetStatusText({});
        qobject_cast<QAbstractButton*>(m_dialog.GetDlgItem(Dlg::kSynchroniseButton))->click();
        return support::waitUntil(
            [&] {
                return !(m_dialog.m_nState & Dlg::STATE_SYNCHRONISING)
                       && !textOf(m_dialog, Dlg::kStatusText).isEmpty();
            },
            std::chrono::seconds(60));
    }

    /// The user retitles the Organizer's appointment on that day, in the file as the Organizer
    /// keeps it.
    static void retitleInTheOrganizer(const QString& file, const QDate& day, const QString& title)
    {
        const support::Finished dumped = support::run(u"vorganizer"_qs, {u"dump"_qs, file});
        ASSERT_EQ(dumped.exitCode, 0) << dumped.errors.constData();
        QJsonObject dump = QJsonDocument::fromJson(dumped.output).object();
        QJsonArray sections = dump[u"sections"_qs].toArray();
        for (qsizetype index = 0; index < sections.size(); ++index) {
            QJsonObject section = sections[index].toObject();
            QJsonArray records = section[u"records"_qs].toArray();
            for (qsizetype at = 0; at < records.size(); ++at) {
                QJsonObject record = records[at].toObject();
                QJsonObject fields = record[u"fields"_qs].toObject();
                const QString start = fields[QString::number(kStartField)][u"date"_qs].toString();
                if (!start.startsWith(day.toString(Qt::ISODate)))
                    continue;
                QJsonObject titled = fields[QString::number(kTitleField)].toObject();
                titled[u"text"_qs] = title;
                fields[QString::number(kTitleField)] = titled;
                record[u"fields"_qs] = fields;
                records[at] = record;
            }
            section[u"records"_qs] = records;
            sections[index] = section;
        }
        dump[u"sections"_qs] = sections;
        QFile::remove(file + u".journal"_qs);
        support::writeFile(file, QJsonDocument(dump).toJson());
    }

    std::optional<support::PcZone> m_zone;
};

} // namespace

TEST_F(KeptChange, AChangeOfOneOccurrenceKeptOnThePcEndsTheRunCompleteWithAWarningThatNamesIt)
{
    const QString file = platform::knownFolder(platform::Folder::Documents) + u"/Diary.or6"_qs;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_EQ(support::run(u"vorganizer"_qs, {u"create"_qs, file}).exitCode, 0);
    platform::Registry::user().setString(u"SOFTWARE\\Lotus\\Organizer\\99.1\\Settings"_qs,
                                         u"File1"_qs, file);
    m_pages.organizer = true;
    makePartnership();
    // A daily series of four stand-ups on the phone, which the Organizer keeps as its occurrences.
    const QDate first = QDate::currentDate().addDays(2);
    const QString day = first.toString(u"yyyyMMdd"_qs);
    m_phone.importData(u"vcs"_qs, ("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                   "SUMMARY:Standup\r\nDTSTART:"
                                   + day + "T080000Z\r\nDTEND:" + day
                                   + "T083000Z\r\nRRULE:D1 #4\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                                      .toUtf8());
    const QJsonArray series = m_phone.dump(u"calendar"_qs);
    ASSERT_TRUE(synchronise());
    ASSERT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation complete"_qs)
        << textOf(m_dialog, Dlg::kDetailText).toStdString();

    retitleInTheOrganizer(file, first.addDays(1), u"Standup with guests"_qs);
    ASSERT_TRUE(synchronise());
    support::screenshot(*m_dialog.window(), u"quenlo2-main-kept-on-the-pc"_qs);
    EXPECT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation complete"_qs);
    EXPECT_EQ(textOf(m_dialog, Dlg::kDetailText),
              u"The synchronisation ended with 1 warning. The log tells more.\n"
              u"\"Standup with guests\": A change of one occurrence kept on the PC"_qs);
    EXPECT_EQ(m_phone.dump(u"calendar"_qs), series) << "the phone keeps its series whole";

    // The change was named once; the next run has nothing left to tell.
    ASSERT_TRUE(synchronise());
    EXPECT_EQ(textOf(m_dialog, Dlg::kStatusText), u"Synchronisation complete"_qs);
    EXPECT_EQ(textOf(m_dialog, Dlg::kDetailText), u"Everything was already up to date."_qs);
}
