// vfeeds: "dump" prints the feed list as JSON; "seed FILE" adds the folders and feeds of a JSON
// tree below its root.

#include "browser/feeds/store/feedlist.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    std::optional<feedstore::FeedList> list = feedstore::FeedList::Load();
    if (!list) {
        std::fputs("vfeeds: the feed list cannot be read\n", stderr);
        return 1;
    }
    if (arguments.value(0) == u"dump"_qs) {
        std::puts(QJsonDocument(list->ToJson()).toJson(QJsonDocument::Compact).constData());
        return 0;
    }
    if (arguments.value(0) == u"seed"_qs) {
        QFile file(arguments.value(1));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        list->AddJson(QJsonDocument::fromJson(file.readAll()).object());
        return list->Save() ? 0 : 1;
    }
    std::fputs("usage: vfeeds dump | seed FILE\n", stderr);
    return 2;
}
