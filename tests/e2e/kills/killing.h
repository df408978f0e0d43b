#pragma once

// The runs that the kill tests take: a phone and a PC store, each with items of its own, their
// partnership made by the wizard, and its runs in processes of their own, one of which may be
// killed at a moment that an unkilled run showed.

#include "stores.h"

#include "support/phone/virtualphone.h"
#include "support/surroundings.h"

#include <QDate>
#include <QProcess>
#include <QProcessEnvironment>

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace killing {

/// A PC store and the phone that it synchronises with.
struct KillPath
{
    roundtrip::Store store;
    roundtrip::Content content;
    /// "KV-500", over SyncML; "KV-40", without it.
    const char16_t* model;
    /// How the test's name calls it: "WindowsContacts".
    const char* name;
};

std::vector<KillPath> killPaths();

/// Which run is killed: the partnership's first, which carries each side's items to the other,
/// the one after both users changed what the first carried, the one after the phone's user
/// deleted two items that the first carried, one of each side's, and changed a third, or the one
/// after the PC's user moved an occurrence of a series that the first carried.
enum class Leg { First, Edited, PhoneDeletions, PcOccurrenceMove };

/// "WindowsContactsWithKV500", and with the leg "WindowsContactsWithKV500_FirstRun".
std::string testName(const KillPath& path);
std::string testName(const KillPath& path, Leg leg);

/// The places whose writes a moment counts.
enum class Place { PcStore, Phone, Partnership };
constexpr int kPlaces = 3;

/// When the killed run ends.
struct Moment
{
    /// At the run's `nth` report to its progress sink; else at the `nth` change of the `place`,
    /// or with `afterPlace` at the `nth` change of any place, the first after the last change of
    /// the `place`: halfway through a write, just before a rename, link or removal.
    bool report = true;
    Place place = Place::PcStore;
    long nth = 0;
    bool afterPlace = false;
    /// What the run showed last at that report.
    QString stage;
    /// Where it is not 0, the run is not killed: the phone is unplugged as the run makes its
    /// `phoneCut`th call of the phone, while the PC's run goes on.
    long phoneCut = 0;

    QString describe() const;
};

/// How a run in a process of its own ended.
struct RunOutcome
{
    bool succeeded = false;
    bool killed = false;
    /// What it printed: its result, reports and log.
    QString output;
};

/// The phone and the PC store of a path, each with items of its user's, and their partnership.
/// The items that the test makes are dated from `day`, the day of the programs' clock
/// (`support::FixedDay`), as the corpus and the phone's own items are.
class Scenario
{
public:
    Scenario(const KillPath& path, const QDate& day);

    /// Both sides filled and their partnership made: an empty string, or what went wrong.
    QString prepare();
    /// A run of the partnership in a process of its own, with the variables that kill or count
    /// in `environment`.
    RunOutcome run(const QProcessEnvironment& environment) const;
    /// The run: an empty string where it succeeded or, with `killed`, was killed; else what it
    /// printed. `killed` tells whether it was.
    QString runOnce(const QProcessEnvironment& environment, bool* killed = nullptr) const;
    /// Each user changes what the first run carried: the PC's every item, the phone's first, and
    /// the phone's user adds an item; in a calendar the phone's user also leaves out one more
    /// occurrence of its weekly series, marks its open to-do done and its done one open again.
    QString editBothSides() const;
    /// The phone's user deletes one item of its own and one that the first run brought from the
    /// PC, neither of them a series, the same in every scenario of the path, and changes its
    /// first. An empty string, or what went wrong.
    QString deleteOnThePhone() const;
    /// The PC's user moves an occurrence of its daily series two hours later. An empty string,
    /// or what went wrong.
    QString moveOccurrenceOnThePc() const;
    /// The phone's user changes the calendar entry of the summary: `change` is given the entry
    /// as the phone exports it and returns it changed. An empty string, or what went wrong.
    QString changePhoneEntry(const QString& summary,
                             const std::function<QByteArray(const QByteArray&)>& change) const;
    /// Both sides as their dump tools give them, into files of the scratch folder named after
    /// `stem`: the PC store's and the phone's.
    std::pair<QString, QString> dumpSides(const QString& stem) const;
    QString dumpPc(const QString& stem) const;
    QString dumpPhone(const QString& stem) const;
    /// The environment that counts the writes of a run into `counts`, their places in order into
    /// `order`, their files in order into `files` and its reports into `reports`, or kills it at
    /// the moment.
    QProcessEnvironment killingAt(const std::optional<Moment>& moment, const QString& counts,
                                  const QString& order, const QString& files,
                                  const QString& reports) const;

    /// A run of the partnership in a process of its own, whose phone is unplugged as it makes
    /// its `nth` call of the run, and plugged in again once the run ended; `cut` tells whether
    /// the run came so far.
    RunOutcome runCutAt(long nth, bool* cut) const;

    /// The lines of every run so far that name an item which a store could not read and that
    /// the run kept as it was or left out.
    const QStringList& unreadItems() const { return m_unreadItems; }

    const roundtrip::PcStore& store() const { return m_store; }
    const support::VirtualPhone& phone() const { return m_phone; }

private:
    void startRun(QProcess& run, const QProcessEnvironment& environment) const;
    RunOutcome finishRun(QProcess& run) const;
    QString placesOfWrites() const;
    /// The phone's user changes its first item into one of its own making.
    void changeFirstPhoneItem() const;

    const KillPath& m_path;
    QDate m_day;
    QString m_model;
    support::VirtualPhone m_phone;
    roundtrip::PcStore m_store;
    QString m_settings;
    /// The phone's items before the first run: its own, which come first in its dumps.
    qsizetype m_ownItems = 0;
    mutable QStringList m_unreadItems;
};

/// The phone user's own items before the first run, in a file of the scratch folder: cards, or
/// a calendar with series, an alarm and to-dos done and open, dated from `day`.
QString phoneUsersItems(roundtrip::Content content, const QDate& day);

/// Each side's items, as `items.py` reads them: the PC store's, or a server's, and the phone's.
struct Sides
{
    QStringList pc;
    QStringList phone;
};

/// The items of both sides' files, the PC store's or a server's first, as readers that share no
/// code with the suite read them.
Sides readSides(const std::pair<QString, QString>& files);

struct Outcome
{
    /// Something went wrong that fails the test: `text` says what, with the runs' output.
    bool failure = false;
    QString text;
    /// The run was killed at its moment, or failed as its phone was cut there; false where it
    /// ended before the moment came.
    bool killed = false;
    /// Both sides after the runs.
    Sides sides;
    /// Of the run that may be killed, as it ran unkilled: its writes into each place, and the
    /// stage that it showed at each of its reports.
    std::array<long, kPlaces> writes{};
    /// The place of each of its changes, in their order: a digit a change.
    QByteArray orderOfChanges;
    /// The file of each of its changes, in the same order.
    QStringList filesOfChanges;
    QStringList stagesAtReports;
};

/// The path's leg in a new root: with a moment, the killable run is killed there, run again
/// and then once more with nothing changed; without one, it runs unkilled and is counted. The
/// unkilled run and each killed one are compared, so all of them are made on one `day`.
Outcome runScenario(const KillPath& path, Leg leg, const std::optional<Moment>& moment,
                    const QDate& day);

/// The moments of the unkilled run: the first report of each stage that it showed and, as far as
/// a leg's share of moments allows, the middle one of a long stage; the first, middle and last
/// write into each place; and the first change after the last one of the PC store and of the
/// phone, which falls between a store's last write and the partnership's commit of its anchors.
/// With `everyWrite`, for a run of few changes, every write into the PC store in place of three;
/// of the phone's and the partnership's, the first and the last of each run of writes into one
/// file, or as many of those as a leg's time allows, evenly chosen; and no report in the middle of
/// a stage.
std::vector<Moment> momentsOf(const Outcome& unkilled, bool everyWrite);

/// Fails the test, naming each item that is missing or more often there, where the items differ.
void expectSameItems(const QStringList& expected, const QStringList& found, const char* side);

} // namespace killing
