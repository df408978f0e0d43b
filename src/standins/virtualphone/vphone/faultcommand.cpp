/*
 * Makes a phone misbehave by changing the faults in its state. A table ties each kind of fault to
 * its help and to a function that takes the kind's own words and options and records the fault.
 * Faults join those already set, until clear replaces the whole record with an empty one. The help
 * text is made from the same table.
 */
#include "virtualphone/vphone/phonecommands.h"
#include "virtualphone/vphone/phonesetup.h"

namespace virtualphone {
namespace {

phone::Code nextCode(Arguments& arguments)
{
    const QString text = arguments.next(u"CODE"_qs);
    bool isNumber = false;
    // Base 0 goes by the prefix: 0x means hexadecimal, a leading 0 octal, anything else decimal. A
    // code that does not count as a failure is refused too, as the call would then not fail.
    const phone::Code code = phone::toCode(text.toUInt(&isNumber, 0));
    if (!isNumber || !phone::failed(code))
        throw CommandError(u"CODE must be a failure such as 0x80300001, not \"%1\""_qs.arg(text));
    return code;
}

void makeSlow(Arguments& arguments, Faults& faults)
{
    const int delay = parseNumber(arguments.next(u"MS"_qs), u"MS"_qs);
    faults.delays.insert(arguments.value(u"function"_qs), delay);
}

void makeHang(Arguments& arguments, Faults& faults)
{
    const QString function = arguments.value(u"function"_qs);
    // Without --nth the number is 0, and 1 means the very next call, so both hang at once; --nth 3
    // waits as a pending hang with the count 3.
    if (const int nth = arguments.number(u"nth"_qs); nth > 1)
        faults.pendingHangs.push_back({function, nth});
    else
        faults.hanging.append(function);
}

void failCall(Arguments& arguments, Faults& faults)
{
    // FUNCTION must be taken before CODE, because next() hands out words in the order typed.
    const QString function = arguments.next(u"FUNCTION"_qs);
    faults.calls.push_back({function, nextCode(arguments), arguments.number(u"nth"_qs)});
}

void failItem(Arguments& arguments, Faults& faults)
{
    faults.items.push_back({arguments.number(u"nth"_qs), nextCode(arguments)});
}

struct FaultKind
{
    QStringView name;
    QStringView synopsis;
    QStringView description;
    void (*apply)(Arguments& arguments, Faults& faults);
};

constexpr FaultKind kFaultKinds[] = {
    {u"slow", u"MS [--function F]",
     u"every call, and each piece of a file, takes MS ms; a sync package that changes items, "
     u"as long again once they are stored",
     makeSlow},
    {u"hang", u"[--function F] [--nth N]",
     u"calls block, or those from the Nth from now, until cleared, cancelled or unplugged",
     makeHang},
    {u"busy", u"", u"nothing can be opened",
     [](Arguments&, Faults& faults) { faults.busy = true; }},
    {u"full", u"", u"no file or item can be added",
     [](Arguments&, Faults& faults) { faults.full = true; }},
    {u"call", u"FUNCTION CODE [--nth N]", u"every call fails, or only the Nth from now", failCall},
    {u"item", u"CODE [--nth N]", u"every item fails, or the Nth of the next commit", failItem},
    {u"clear", u"", u"all is well again", [](Arguments&, Faults& faults) { faults = {}; }},
};

} // namespace

void runFault(Arguments& arguments)
{
    const PhoneState phone = arguments.nextPhone();
    const FaultKind& kind = choose(kFaultKinds, arguments.next(u"FAULT"_qs), u"fault"_qs);
    changePhone(phone.serial, [&](PhoneState& state) {
        kind.apply(arguments, state.faults);
        // Only apply knows how many words its kind takes, so leftovers can be judged only after
        // it. The check stays inside the callback, so that its error leaves changePhone before the
        // callback has returned.
        arguments.finish();
    });
}

QString describeFaults()
{
    QStringList lines;
    // The width of -30 pads on the right, which lines up the descriptions; the longest entry, that
    // of hang, has 29 characters. A longer one would push its description out of line.
    for (const FaultKind& kind : kFaultKinds)
        lines.append(u"  %1  %2"_qs.arg(u"%1 %2"_qs.arg(kind.name, kind.synopsis), -30)
                         .arg(kind.description));
    return lines.join(u'\n');
}

} // namespace virtualphone
