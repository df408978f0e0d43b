/*
 * Picks warnings out of a recorded log by type and exact title, keeping their order and repeats; a
 * log without a match, or a title worded differently, gives an empty list.
 */
#include "runwarnings.h"

#include "syncapi/logtypes.h"

namespace smlservertest {

QStringList fieldsNotHeldOf(const support::RecordingSink& sink)
{
    QStringList texts;
    for (const support::LogRecord& record : sink.log) {
        // The result comes from text2 here, not from text.
        if (record.type == kLogWrnUpd
            && record.title == u"This record went to the phone without some of its fields."_qs)
            texts << record.text2;
    }
    return texts;
}

QStringList synchronisationErrorsOf(const support::RecordingSink& sink)
{
    QStringList texts;
    for (const support::LogRecord& record : sink.log) {
        if (record.type == kLogWrn && record.title == u"Synchronisation error"_qs)
            texts << record.text;
    }
    return texts;
}

} // namespace smlservertest
