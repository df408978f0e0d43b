#include "corbane/services/profiling.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QStack>

namespace {

constexpr int kNumberWidth = 10;

struct Stopwatch
{
    QElapsedTimer clock;
    QStack<qint64> marks;
};

struct Profile
{
    QString path;
    QMap<QString, Stopwatch> stopwatches;
    QStack<QString> names;
};

Profile& profile()
{
    static Profile state;
    return state;
}

/// Sets or removes a mark, and returns the time since the removed one.
qint64 applyMark(Stopwatch& stopwatch, eStoreTime store)
{
    if (store == eTimeMark)
        stopwatch.marks.push(stopwatch.clock.elapsed());
    else if (store == eTimeSinceMark && !stopwatch.marks.isEmpty())
        return stopwatch.clock.elapsed() - stopwatch.marks.pop();
    return 0;
}

QString column(qint64 milliseconds)
{
    return QString::number(milliseconds).rightJustified(kNumberWidth);
}

} // namespace

void Profile_Init(const QString& path)
{
    profile().path = path;
}

void Profile_Start(const QString& name)
{
    Stopwatch stopwatch;
    stopwatch.clock.start();
    profile().stopwatches.insert(name, stopwatch);

    const QString now = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    Profile_Output(name, QStringLiteral("Profiling started at ") + now, eTimeNone);
}

void Profile_End(const QString& name)
{
    Profile_Output(name, QStringLiteral("Profiling stopped"), eTimeNone);
    profile().stopwatches.remove(name);
}

void Profile_Push(const QString& name)
{
    profile().names.push(name);
}

void Profile_Pop()
{
    if (!profile().names.isEmpty())
        profile().names.pop();
}

void Profile_Output(const QString& name, const QString& text, eStoreTime store)
{
    const auto stopwatch = profile().stopwatches.find(name);
    if (stopwatch == profile().stopwatches.end())
        return;

    const qint64 delta = applyMark(*stopwatch, store);
    QFile file(profile().path);
    if (profile().path.isEmpty() || !file.open(QIODevice::Append | QIODevice::Text))
        return;
    file.write(QStringLiteral("%1\t%2\t%3\t%4\n")
                   .arg(name, column(delta), column(stopwatch->clock.elapsed()), text)
                   .toUtf8());
}

void Profile_Output(const QString& text, eStoreTime store)
{
    if (!profile().names.isEmpty())
        Profile_Output(profile().names.top(), text, store);
}
