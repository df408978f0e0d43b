/*
 * Charges elapsed time to the innermost open step and writes the sums as an HTML report. Entering,
 * leaving and closing steps all pass through switchStep, which updates the stack, finds the
 * statistics entry to charge next and books the interval since the last change on the previous
 * one. The stack and the list of owning threads run in parallel and must grow and shrink together.
 * Public methods defined here take the lock once and call the private ones under it, as the mutex
 * is not recursive.
 */
#include "syncmodel/timing/debugtimer.h"

#include "syncmodel/timing/html.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <vector>

namespace syncmodel {

namespace {

constexpr std::uint32_t kGreenBelow = 1000;
constexpr std::uint32_t kRedAbove = 59999;
const QString kTop = u"top"_qs;
const QString kHeaderColour = u"#bbd6f0"_qs;

// Cut to 32 bits, so the count wraps after about 49.7 days; only differences between two readings
// are used.
std::uint32_t steadyMilliseconds()
{
    using namespace std::chrono;
    return std::uint32_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QString colourOf(std::uint32_t time)
{
    if (time < kGreenBelow)
        return u"<FONT COLOR=\"#00AA00\">"_qs;
    if (time <= kRedAbove)
        return u"<FONT COLOR=\"#000000\">"_qs;
    return u"<FONT COLOR=\"#FF0000\">"_qs;
}

/// Minutes, seconds and milliseconds in the colour of the time; minutes in a field of `width`.
QString timeText(std::uint32_t time, int width = 3)
{
    // 61005 ms gives 61 seconds, shown as 1 : 01 .005 and in red, being above 59999.
    const std::uint32_t seconds = time / 1000;
    return colourOf(time)
           + QString::asprintf("%*u : %02u .%03u", width, seconds / 60, seconds % 60, time % 1000)
           + u"</FONT>"_qs;
}

QString headerRow(const QStringList& titles)
{
    QString row = HtmlRowStart();
    for (const QString& title : titles)
        row += HtmlRuledCell(HtmlBold(title), kHeaderColour);
    return row + HtmlRowEnd();
}

QString row(const QStringList& cells)
{
    QString text = HtmlRowStart();
    for (const QString& cell : cells)
        text += HtmlCell(cell, kTop, -1);
    return text + HtmlRowEnd();
}

struct ComponentLine
{
    QString name;
    std::int32_t calls = 0;
    std::uint32_t time = 0;
};

} // namespace

CDebugTimer::CDebugTimer()
    : m_ticks(steadyMilliseconds)
{}

CDebugTimer::CDebugTimer(TickSource ticks)
    : m_ticks(std::move(ticks))
{}

void CDebugTimer::Reset()
{
    const std::lock_guard guard(m_lock);
    // Points to an entry of the statistics, so it must not outlive them.
    m_current = nullptr;
    m_statistics.DeleteAll();
    m_lastTick = 0;
    m_stack.DeleteAll();
    m_owners.clear();
}

void CDebugTimer::pop(std::thread::id owner, QString& component, QString& function)
{
    // A thread without a step open leaves none: a step that was left already is not left
    // again, and another thread's steps stay open.
    const auto own = std::find(m_owners.rbegin(), m_owners.rend(), owner);
    if (own != m_owners.rend()) {
        // The base of a reverse iterator lies one past its element, hence the 1 taken off. With
        // owners A, B and A leaving, index 0 goes and B's step stays on top.
        const auto index = std::distance(m_owners.begin(), own.base()) - 1;
        m_stack.RemoveAt(int(index));
        m_owners.erase(m_owners.begin() + index);
    }
    // The step now on top may belong to another thread; charging goes on with it.
    if (const CFuncInfo* top = m_stack.GetAt(m_stack.GetSize() - 1)) {
        component = top->component;
        function = top->function;
    } else {
        component.clear();
        function.clear();
    }
}

CFuncInfo* CDebugTimer::entryOf(const QString& component, const QString& function)
{
    // Searches from the newest entry back, and adds one with zero counts if the pair is new.
    for (int i = m_statistics.GetSize() - 1; i >= 0; --i) {
        CFuncInfo* entry = m_statistics.GetAt(i);
        if (entry->component == component && entry->function == function)
            return entry;
    }
    return m_statistics.GetAt(m_statistics.Add(std::make_unique<CFuncInfo>(component, function)));
}

int CDebugTimer::GetDepth() const
{
    const std::lock_guard guard(m_lock);
    return m_stack.GetSize();
}

int CDebugTimer::Switch(const QString& component, const QString& function, bool enter)
{
    const std::lock_guard guard(m_lock);
    return switchStep(component, function, enter, std::this_thread::get_id());
}

/// Under the lock.
int CDebugTimer::switchStep(const QString& componentName, const QString& functionName, bool enter,
                            std::thread::id owner)
{
    const std::uint32_t now = m_ticks();
    QString component = componentName;
    QString function = functionName;
    if (component.isEmpty() && function.isEmpty()) {
        pop(owner, component, function);
        // The names now belong to a step already open; going on as an entry would count a call and
        // push it twice.
        enter = false;
    } else if (!enter) {
        pop(owner, component, function);
    }
    CFuncInfo* chosen = nullptr;
    // Nothing is charged from here on when a name is empty, as after the last step is left.
    if (!component.isEmpty() && !function.isEmpty()) {
        chosen = entryOf(component, function);
        if (enter) {
            ++chosen->calls;
            m_stack.Add(std::make_unique<CFuncInfo>(component, function));
            m_owners.push_back(owner);
        }
    }
    // Entering or returning to the entry already being charged leaves its interval running; the
    // time is booked at the next change.
    if (chosen != m_current) {
        // Unsigned subtraction gives the right interval across one wrap of the clock.
        if (m_current)
            m_current->timeTaken += now - m_lastTick;
        m_current = chosen;
        // Read again, so the time spent on the search and bookkeeping above is charged to no step.
        m_lastTick = m_ticks();
    }
    return 0;
}

int CDebugTimer::LeaveAndEnter(const QString& component, const QString& function, bool enter)
{
    const std::lock_guard guard(m_lock);
    const std::thread::id thread = std::this_thread::get_id();
    // Both halves run under one lock, so no other thread's step can come between them.
    switchStep({}, {}, false, thread);
    return switchStep(component, function, enter, thread);
}

bool CDebugTimer::GetReport(QString& html)
{
    const std::lock_guard guard(m_lock);
    // Noted before the steps are closed, while the stack still shows whether any were open.
    const bool nothingTimed = m_stack.IsEmpty() && m_statistics.IsEmpty();
    // Passing the last owner always ends the top step, whichever thread entered it. The final
    // round leaves no current entry, so all pending time is booked before the report reads it.
    while (!m_owners.empty())
        switchStep({}, {}, false, m_owners.back());

    html = HtmlBold(u"Function Timings..."_qs) + HtmlBreaks(1) + HtmlTableStart(100, 10, 0)
           + headerRow({u"Function"_qs, u"Calls"_qs, u"Time Taken"_qs});
    std::uint32_t total = 0;
    std::vector<ComponentLine> components;
    for (const auto& entry : m_statistics) {
        html += row({entry->component + u"::"_qs + entry->function, QString::number(entry->calls),
                     timeText(entry->timeTaken), QString()});
        total += entry->timeTaken;
        // Components are listed in the order in which they first appear in the statistics.
        auto line = std::find_if(components.begin(), components.end(), [&](const ComponentLine& l) {
            return l.name == entry->component;
        });
        if (line == components.end())
            line = components.insert(components.end(), {entry->component});
        line->calls += entry->calls;
        line->time += entry->timeTaken;
    }
    html += row({QString(), QString(), HtmlBold(timeText(total))}) + HtmlTableEnd();

    // Guards the division below; every share is then 0%.
    if (total == 0)
        total = 1;
    html += HtmlRule() + HtmlBold(u"Component Timings..."_qs) + HtmlBreaks(1)
            + HtmlTableStart(100, 10, 0)
            + headerRow({u"Component"_qs, u"Percent"_qs, u"Calls"_qs, u"Time Taken"_qs});
    for (const ComponentLine& line : components) {
        // Adding half the total rounds to the nearest percent: 2 of 3 ms gives (200 + 1) / 3 = 67.
        const std::uint32_t share = (line.time * 100u + total / 2) / total;
        html += row({line.name, QStringLiteral("%1%").arg(share), QString::number(line.calls),
                     timeText(line.time)});
    }
    html += row({QString(), QString(), QString(), HtmlBold(timeText(total, 55))}) + HtmlTableEnd();
    return nothingTimed;
}

} // namespace syncmodel
