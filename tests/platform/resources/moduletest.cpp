#include "platform/resources/formatmessage.h"
#include "platform/resources/resourcemodule.h"

#include "support/files.h"
#include "support/printers.h"
#include "support/process.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QResource>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace platform;

namespace {

QString modulePath()
{
    return QCoreApplication::applicationDirPath() + "/Quenlo2_rus.zrl";
}

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

/// What platform_resourcesreader prints of a module, read in a process of its own.
QJsonObject readInAnotherProcess(const QString& fileName)
{
    const support::Finished reader = support::run(
        QCoreApplication::applicationDirPath() + "/platform_resourcesreader", {"module", fileName});
    EXPECT_EQ(reader.exitCode, 0) << reader.errors.toStdString();
    return QJsonDocument::fromJson(reader.output).object();
}

QJsonArray numbers(std::initializer_list<qint64> values)
{
    QJsonArray array;
    for (qint64 value : values)
        array.append(value);
    return array;
}

void appendWord32(QByteArray& bytes, quint32 word)
{
    const quint32 big = qToBigEndian(word);
    bytes.append(reinterpret_cast<const char*>(&big), 4);
}

void appendWord16(QByteArray& bytes, quint16 word)
{
    const quint16 big = qToBigEndian(word);
    bytes.append(reinterpret_cast<const char*>(&big), 2);
}

/// A binary resource file whose root holds one file "x" for each name, in that order, with
/// `flags` for each file and `fileFlags` in its header.
QByteArray moduleOfNames(const QStringList& names, quint16 flags = 0, quint32 fileFlags = 0)
{
    constexpr int kHeaderSize = 24;
    QByteArray data, nameTable, tree;
    appendWord32(data, 1);
    data.append('x');
    appendWord32(tree, 0);
    appendWord16(tree, 0x02);
    appendWord32(tree, quint32(names.size()));
    appendWord32(tree, 1);
    tree.append(8, '\0');
    for (const QString& name : names) {
        appendWord32(tree, quint32(nameTable.size()));
        appendWord16(tree, flags);
        appendWord32(tree, 0);
        appendWord32(tree, 0);
        tree.append(8, '\0');
        appendWord16(nameTable, quint16(name.size()));
        appendWord32(nameTable, qHash(name));
        for (QChar unit : name)
            appendWord16(nameTable, unit.unicode());
    }
    QByteArray file("qres");
    appendWord32(file, 3);
    appendWord32(file, quint32(kHeaderSize + data.size() + nameTable.size()));
    appendWord32(file, kHeaderSize);
    appendWord32(file, quint32(kHeaderSize + data.size()));
    appendWord32(file, fileFlags);
    return file + data + nameTable + tree;
}

} // namespace

TEST(ResourceModule, ReadsBackWhatTheBuildPutInWithQtCoreAlone)
{
    const support::Finished libraries =
        support::run("ldd", {QCoreApplication::applicationDirPath() + "/platform_resourcesreader"});
    ASSERT_EQ(libraries.exitCode, 0);
    EXPECT_TRUE(libraries.output.contains("libQt6Core"));
    EXPECT_FALSE(libraries.output.contains("libQt6Gui")) << libraries.output.toStdString();

    const QJsonObject module = readInAnotherProcess(modulePath());
    const QJsonObject strings{
        {"7", "C:\\Sync\\Phone и \\сервер"},
        {"9", ""},
        {"2005", "Синхронизация"},
        {"2546", "Не удалось открыть файл «%s».\nПопробуйте ещё раз."},
        {"2547", "Файлов: %1 из %2"},
        {"2548", "Ошибка 0x%08lX в %s (%I64d байт)"},
        {"61204", "Unable to load resources:\n\n%s"},
    };
    EXPECT_EQ(module["strings"].toObject(), strings);

    const QByteArray font = support::readFile(SUITE_FONT_FOLDER "/Roboto-Regular.ttf");
    ASSERT_FALSE(font.isEmpty());
    const ResourceModule* here = ResourceModule::load(modulePath());
    ASSERT_NE(here, nullptr);
    const QJsonObject files{{"PNG/100", sha256(here->data(ResourceType::Png, 100).value())},
                            {"TTF/34001", sha256(font)}};
    EXPECT_EQ(module["files"].toObject(), files);

    const QJsonObject dialog{
        {"style", qint64(0x80C800C0)},
        {"extendedStyle", 0},
        {"caption", "Настройки"},
        {"font",
         QJsonObject{{"family", "MS Shell Dlg"}, {"size", 8}, {"weight", 400}, {"italic", false}}},
        {"position", numbers({0, 0})},
        {"size", numbers({188, 62})},
        {"items",
         QJsonArray{
             QJsonObject{{"class", "Static"},
                         {"id", -1},
                         {"text", "Телефон:"},
                         {"style", qint64(0x50000000)},
                         {"extendedStyle", 0},
                         {"rectangle", numbers({7, 7, 40, 8})}},
             QJsonObject{{"class", "Edit"},
                         {"id", 1001},
                         {"text", ""},
                         {"style", qint64(0x50810080)},
                         {"extendedStyle", 0x200},
                         {"rectangle", numbers({50, 5, 130, 12})}},
             QJsonObject{{"class", "Button"},
                         {"id", 1},
                         {"text", "OK"},
                         {"style", qint64(0x50010001)},
                         {"extendedStyle", 0},
                         {"rectangle", numbers({74, 44, 50, 14})}},
             QJsonObject{{"class", "Button"},
                         {"id", 2},
                         {"text", "Отмена"},
                         {"style", qint64(0x50010000)},
                         {"extendedStyle", 0},
                         {"rectangle", numbers({130, 44, 50, 14})}},
         }},
    };
    EXPECT_EQ(module["dialogs"].toObject(), (QJsonObject{{"20500", dialog}}));

    auto command = [](const char* text, qint64 id, qint64 flags = 0) {
        return QJsonObject{{"text", text},
                           {"id", id},
                           {"flags", flags},
                           {"popup", false},
                           {"items", QJsonArray()}};
    };
    auto popup = [](const char* text, const QJsonArray& items) {
        return QJsonObject{
            {"text", text}, {"id", 0}, {"flags", 0}, {"popup", true}, {"items", items}};
    };
    const QJsonArray menu{
        popup("&Файл", {command("&Открыть...\tCtrl+O", 57601), command("", 0, MenuItem::Separator),
                        command("&Выход", 57665)}),
        popup("&Вид", {command("&Журнал", 32771, MenuItem::Checked),
                       command("Недоступно", 32772, MenuItem::Grayed)}),
    };
    EXPECT_EQ(module["menus"].toObject(), (QJsonObject{{"128", menu}}));

    const QJsonArray accelerators{
        numbers({(Qt::AltModifier | Qt::Key_Left).toCombined(), 32778}),
        numbers({(Qt::AltModifier | Qt::Key_Right).toCombined(), 32777}),
        numbers({QKeyCombination(Qt::Key_Tab).toCombined(), 32776}),
        numbers({(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_F5).toCombined(), 32779}),
    };
    EXPECT_EQ(module["accelerators"].toObject(), (QJsonObject{{"134", accelerators}}));
}

TEST(ResourceModule, GivesItsEntriesToTheirReadersAndFormats)
{
    const ResourceModule* module = ResourceModule::load(modulePath());
    ASSERT_NE(module, nullptr);

    const QImage picture(module->path(ResourceType::Png, 100));
    ASSERT_EQ(picture.size(), QSize(24, 16));
    EXPECT_EQ(picture.pixelColor(12, 8), QColor("#22aa66"));

    EXPECT_EQ(formatMessage(module->string(2546).value(), u"отчёт.lml"),
              "Не удалось открыть файл «отчёт.lml».\nПопробуйте ещё раз.");
    EXPECT_EQ(formatMessage(module->string(2547).value(), 3, 10), "Файлов: 3 из 10");
    EXPECT_EQ(
        formatMessage(module->string(2548).value(), 0xC0DEu, u"ядро", std::int64_t(5'000'000'000)),
        "Ошибка 0x0000C0DE в ядро (5000000000 байт)");

    const DialogTemplate dialog = module->dialog(20500).value();
    ASSERT_NE(dialog.item(1), nullptr);
    EXPECT_EQ(dialogUnitsToPixels(dialog.item(1)->rectangle), QRect(111, 71, 75, 22));
    EXPECT_EQ(dialogUnitsToPixels(dialog.size), QSize(282, 100));
    EXPECT_EQ(dialog.item(1234), nullptr);
}

TEST(ResourceModule, IsMountedOnceWhateverTheSpellingOfItsPath)
{
    const ResourceModule* module = ResourceModule::load(modulePath());
    ASSERT_NE(module, nullptr);
    QString windowsForm = modulePath().toUpper();
    windowsForm.replace('/', '\\');
    EXPECT_EQ(ResourceModule::load(windowsForm), module);
    EXPECT_EQ(module->fileName(), modulePath());
    EXPECT_TRUE(module->root().startsWith(":/"));
}

TEST(ResourceModule, AMissingModuleIsNullAndAMissingEntryNothing)
{
    EXPECT_EQ(ResourceModule::load(QCoreApplication::applicationDirPath() + "/Quenlo2_deu.zrl"),
              nullptr);
    EXPECT_EQ(ResourceModule::load(QCoreApplication::applicationDirPath()), nullptr);
    EXPECT_EQ(ResourceModule::load(""), nullptr);

    const ResourceModule* module = ResourceModule::load(modulePath());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->string(2006), std::nullopt);
    EXPECT_EQ(module->path(ResourceType::Png, 101), "");
    EXPECT_EQ(module->data(ResourceType::Gif, 100), std::nullopt);
    EXPECT_FALSE(module->dialog(128).has_value());
    EXPECT_FALSE(module->menu(20500).has_value());
    EXPECT_FALSE(module->accelerators(1).has_value());
    // A type's folder is no entry.
    EXPECT_EQ(module->data(ResourceType::String, 0), std::nullopt);
}

TEST(ResourceModule, RefusesCutAndRandomFiles)
{
    const QByteArray whole = support::readFile(modulePath());
    ASSERT_TRUE(ResourceModule::isModule(whole));

    // Qt itself takes a file whose data has been cut away, and would read past its end.
    const QString cutAfterTree = support::writeFile("cut/tree.zrl", whole.first(whole.size() - 4));
    EXPECT_TRUE(QResource::registerResource(cutAfterTree, "/qt-takes-it"));
    QResource::unregisterResource(cutAfterTree, "/qt-takes-it");
    EXPECT_EQ(ResourceModule::load(cutAfterTree), nullptr);

    QRandomGenerator random(27);
    QList<qsizetype> lengths{0, 3, 4, 19, 20, 23, 24, whole.size() - 1};
    for (int step = 1; step < 64; ++step)
        lengths.append(whole.size() * step / 64);
    for (qsizetype length : lengths) {
        const QByteArray cut = whole.first(length);
        EXPECT_FALSE(ResourceModule::isModule(cut)) << length;
        const QString file = support::writeFile(QString("cut/%1.zrl").arg(length), cut);
        EXPECT_EQ(ResourceModule::load(file), nullptr) << length;
    }

    // Names that would lead a path out of its folder, here round in a circle, or to two entries.
    EXPECT_TRUE(ResourceModule::isModule(moduleOfNames({"a", "b.png"})));
    for (const QStringList& names :
         {QStringList{"/"}, QStringList{".."}, QStringList{"."}, QStringList{""},
          QStringList{"a\\b"}, QStringList{"a/b"}, QStringList{"a", "a"}})
        EXPECT_FALSE(ResourceModule::isModule(moduleOfNames(names)))
            << names.join('|').toStdString();

    for (int attempt = 0; attempt < 50; ++attempt) {
        QByteArray noise(random.bounded(1, 4096), Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        if (attempt % 2 == 0)
            noise.replace(0, 4, "qres");
        const QString file = support::writeFile(QString("random/%1.zrg").arg(attempt), noise);
        EXPECT_EQ(ResourceModule::load(file), nullptr) << attempt;
    }
}
