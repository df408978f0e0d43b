#pragma once

#include "platform/export.h"
#include "platform/integerindex.h"
#include "platform/resources/accelerators.h"
#include "platform/resources/dialogtemplate.h"
#include "platform/resources/menu.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

/// The kinds of entry that a resource module holds, each under "<TYPE>/<id>".
/// A table is a theme's colour table: a 32-bit count, then that many 0x00BBGGRR colours. A binary
/// entry is bytes that the module hands out as they are. A dialog picture is a PNG picture that
/// a module keeps apart from its other pictures.
enum class ResourceType {
    String,
    Png,
    Gif,
    Jpeg,
    Html,
    Ttf,
    Dialog,
    Menu,
    Accelerator,
    Table,
    Binary,
    DialogPng
};

/// The entry folder of a kind: "STRING", "PNG", "GIF", "JPEG", "HTML", "TTF", "DIALOG", "MENU",
/// "ACCELERATOR", "TABLE", "BINARY" or "DLG_PNG".
KAVREL_EXPORT QString resourceTypeName(ResourceType type);

/// A language (".zrl") or theme (".zrg") module: a binary resource file, read as data alone, as
/// suite_add_resource_module builds it. Files with compressed entries are refused, like damaged
/// ones.
///
/// A module is mounted once per file and stays mounted until the process ends, so the module,
/// the paths it gives and the bytes it hands out stay valid that long; it is safe to use from
/// any thread. Its entries lie under a root of its own, where QFile, QImage and the like read them.
class KAVREL_EXPORT ResourceModule
{
public:
    /// Mounts the module at `path`, found like every path of the tree: in any letter case and
    /// with "\" or "/". The same file gives the same module. Null when there is no such file or
    /// it is no whole, sound module.
    static const ResourceModule* load(const QString& path);

    /// Mounts the module that a program or library carries in its resource section
    /// (elfsection.h), reading the file as data alone. Null when it carries none.
    static const ResourceModule* loadEmbedded(const QString& path);

    /// Checks bytes as load() does before it mounts them.
    static bool isModule(QByteArrayView bytes);

    /// The file that was mounted.
    QString fileName() const { return m_fileName; }
    /// The root of the entries, such as ":/kavrel-modules/3".
    QString root() const { return m_root; }

    /// ":/kavrel-modules/3/PNG/100", or empty when the module has no such entry.
    QString path(ResourceType type, std::uint32_t id) const;
    /// The entry's bytes as they were built into the module; none when it has no such entry.
    std::optional<QByteArray> data(ResourceType type, std::uint32_t id) const;

    /// String `id`, none when the module has none of that id. Formats in it are for
    /// formatMessage(), never for printf.
    std::optional<QString> string(std::uint32_t id) const;
    /// None when there is no such entry or it cannot be read as one.
    std::optional<DialogTemplate> dialog(std::uint32_t id) const;
    std::optional<Menu> menu(std::uint32_t id) const;
    std::optional<AcceleratorTable> accelerators(std::uint32_t id) const;

    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

private:
    ResourceModule(QString fileName, QString root, QByteArray content);
    friend class ResourceModuleMounts;

    static std::uint64_t keyOf(ResourceType type, std::uint32_t id);

    QString m_fileName;
    QString m_root;
    QByteArray m_content;
    /// A key that no entry has: its type is none of ResourceType.
    static constexpr std::uint64_t kNoEntry = ~std::uint64_t(0);
    /// Each entry's bytes within the content, so that finding one costs the same in any module.
    IntegerIndex<std::uint64_t, QByteArrayView, kNoEntry> m_entries;
};

} // namespace platform
