// vfeeds: "dump" prints the feed list as JSON; "seed FILE" adds the folders and feeds of a JSON
// tree below its root.

#include "browser/feeds/store/feedlist.h"
#include "usage/usage.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <cstdio>

namespace {

const QString kUsage = QStringLiteral("usage: vfeeds dump | seed FILE\n");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (standinusage::asksForHelp(arguments))
        return standinusage::printUsage(kUsage, true);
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
    return standinusage::printUsage(kUsage, false);
}
