#include "sync/engines/notes/engine/pcclock.h"

#include "syncmodel/datetime/isodate.h"

namespace notesengine {

using namespace syncmodel;

namespace {

/// Where "%Y%m%dT%H%M%S" ends and a time in UTC has its "Z".
constexpr qsizetype kZoneLetter = 15;

} // namespace

QString TimeOnPcClock(const QString& text)
{
    if (text.size() <= kZoneLetter || text.at(kZoneLetter) != u'Z')
        return text;
    CDateTime local;
    ParseIsoDateTime(&text, local);
    return local.IsValid() ? FormatLocalDateTimeText(local, true) : text;
}

} // namespace notesengine
