// What a whole report means by lacking a line that the shadow holds: a field that its side's user
// removed, or one that the side never had or never gives.

#include "sync/synch/shadow/shadow.h"

#include "sync/synch/shadow/summary.h"

#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/todostate.h"

#include <algorithm>

using namespace syncmodel;

namespace synch {

namespace {

/// The line in which the phone's side keeps the folder of a mail as it last wrote it there, to
/// tell a move from a change; no side reports it.
const QString kFolderAtTheLastWrite = u"X-VOSSA-ORIG-FOLDER"_qs;

/// The folders of the mails that a user writes or changes: a draft, and one on its way out.
const QString kFoldersOfMailBeingWritten[] = {u"<Draft>"_qs, u"<Outbox>"_qs};

bool isMailBeingWritten(const CvData& report)
{
    const CvProperty* folder = report.Find(u"FOLDER"_qs);
    return folder
           && std::ranges::find(kFoldersOfMailBeingWritten, folder->GetValue())
                  != std::end(kFoldersOfMailBeingWritten);
}

} // namespace

CShadow::Absence CShadow::absenceOf(const CvProperty& held, const CvData& report, int side,
                                    const SlowMerge* slow) const
{
    if (IsZoneLine(held.GetName()))
        return Absence::kNothingLost;
    // A removal that an earlier run could not carry yet stays on its way.
    if (HoldsNothing(held) && held.GetNumber() == 0)
        return Absence::kNothingLost;
    if (held.GetName() == kFolderAtTheLastWrite)
        return Absence::kNotGiven;
    const bool wholeFromTheDevice = slow && side == m_slow.deviceSide;
    if (wholeFromTheDevice && report.GetType() == kVMemo && !isMailBeingWritten(report))
        return Absence::kNotGiven;
    // A device that keeps whether a to-do is done, and not when, gives one still done without the
    // time that the shadow holds, the time at which it was done; one that its user opened again
    // is no longer done by its status, and loses it.
    if (wholeFromTheDevice && held.GetName() == u"COMPLETED" && report.GetType() == kVTodo
        && IsDoneByStatusAlone(report))
        return Absence::kNotGiven;
    return Absence::kRemoved;
}

} // namespace synch
