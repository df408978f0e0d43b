/*
 * Makes text messages whose wording, direction, status, other party and date all follow from the
 * index. textMessage() settles the text and its direction and status; inventMessage() then adds
 * the address and counts the date back from the start of today. The cycles have different lengths,
 * so the same text comes back with other numbers and dates.
 */
#include "phone/api/conversions.h"
#include "virtualphone/vphone/samples/inventeditems.h"

namespace virtualphone {
namespace {

using namespace phone;

constexpr QStringView kTexts[] = {
    u"Are we still on for lunch tomorrow?",
    u"Just landed. I'll call you from the taxi.",
    u"Yes! Half past twelve at the usual place.",
    u"Could you pick up milk, eggs and a loaf of rye on your way home?",
    u"Running ten minutes late, sorry. Start without me.",
    u"Kiitos eilisestä! Nähdään taas ensi viikolla.",
    u"Happy birthday! Have a wonderful day :-)",
    u"The meeting has moved to room 4B. Bring the draft budget, and the figures for last quarter "
    u"if you have them. We should be done by three, so you will still make the early train home.",
    u"Thanks, got it.",
    u"Привет! Буду в городе в пятницу, встретимся?",
    u"Your parcel is waiting at the service point. Code 48213, keep until Monday.",
    u"Shopping list:\n- tomatoes\n- basil\n- olive oil",
    u"¿Vienes al concierto el sábado? Tengo dos entradas.",
    u"Left my umbrella in your car. Again.",
    u"明日の待ち合わせは駅の北口で。",
    u"Tickets are 24 € each; shall I book for four?",
    u"Did you see the sunset? The whole bay was orange.",
    u"Good night, and good luck tomorrow!",
    u"The plumber can come on Thursday between 8 and 10.",
};

// Not a divisor of a day, so the clock times vary from message to message.
constexpr int kSecondsApart = 4 * 3600 + 37 * 60 + 11;
/// Beyond this many messages the dates would reach back to before there were any.
constexpr int kDistinctDates = 30'000;
constexpr int kUnreadAmongFirst = 5;

Message textMessage(int index)
{
    const QString text = kTexts[std::size_t(index) % std::size(kTexts)].toString();
    // Two received messages are followed by one outgoing. Of the first five, index 2 is outgoing,
    // which leaves four unread.
    if (index % 3 != 2)
        return Message::fromText(text, kMessageReceived,
                                 index < kUnreadAmongFirst ? kMessageUnread : kMessageRead);
    // Index 20, 41, 62 and so on. As 21 is a multiple of 3, each of these is among the outgoing
    // ones.
    return Message::fromText(text, kMessageOutgoing,
                             index % 21 == 20 ? kMessageDraft : kMessageRead);
}

} // namespace

Message inventMessage(int index, int contactCount, QDate today)
{
    Message message = textMessage(index);
    // Without contacts everyone is a stranger, which also keeps the remainder below from dividing
    // by zero.
    const bool isStranger = contactCount == 0 || index % 13 == 10;
    message.addresses.push_back(
        {isStranger ? u"+15559%1"_qs.arg(100'000 + index % 40)
                    : inventMobileNumber(int(qint64(index) * 7 / 3 % contactCount))});
    // Index 0 lies 16631 seconds before midnight. Index 30000 starts over, but one second earlier
    // than index 0, so the dates still differ.
    const qint64 age = qint64(index % kDistinctDates + 1) * kSecondsApart + index / kDistinctDates;
    message.date = toDateRecord(today.startOfDay().toUTC().addSecs(-age));
    return message;
}

} // namespace virtualphone
