/*
 * Gives, by data type, the lists that a field-level write such as writeFieldLevel walks to add
 * lines that a changed key needs beside it.
 */
#include "sync/synch/shadow/companions.h"

#include "syncmodel/setup/synchsetup.h"

namespace synch {

std::vector<CompanionList> CompanionsOf(int type)
{
    switch (type) {
    case syncmodel::kAppointments:
    case syncmodel::kEvents:
    case syncmodel::kAnniversaries:
        return {
            {u"DTSTART"_qs, {u"DTEND"_qs, u"AALARM"_qs, u"DALARM"_qs, u"RRULE"_qs, u"EXDATE"_qs}},
            {u"DTEND"_qs, {u"RRULE"_qs, u"EXDATE"_qs}},
            {u"RRULE"_qs, {u"EXDATE"_qs}}};
    case syncmodel::kToDos:
        // Companions are not followed further, as writeFieldLevel takes its keys from the request
        // alone: a changed COMPLETED brings DUE, but not the DTSTART listed under DUE.
        return {{u"COMPLETED"_qs, {u"DUE"_qs}},
                {u"DUE"_qs, {u"DTSTART"_qs, u"AALARM"_qs, u"DALARM"_qs, u"RRULE"_qs, u"EXDATE"_qs}},
                {u"DTSTART"_qs, {u"AALARM"_qs, u"DALARM"_qs, u"RRULE"_qs, u"EXDATE"_qs}},
                {u"RRULE"_qs, {u"EXDATE"_qs}}};
    case syncmodel::kEmail:
        return {{u"STATUS"_qs, {u"FOLDER"_qs, u"X-VOSSA-ORIG-FOLDER"_qs}},
                {u"FOLDER"_qs, {u"X-VOSSA-ORIG-FOLDER"_qs}}};
    default:
        // With no key to match, only the request's own lines are written.
        return {};
    }
}

} // namespace synch
