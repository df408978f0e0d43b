#pragma once

// The kinds of files that Glimmet copies and shows, told by their names.

#include <QString>
#include <QStringView>

namespace glimmet {

/// The extensions of each kind, as the image-exchange layer is asked for them.
inline constexpr char16_t kImageExtensions[] = u"jpeg:jpg";
inline constexpr char16_t kVideoExtensions[] = u"3gp:3g2:mp4:rv:rm";

/// The text after the last "." of a name, or the whole name when it has none.
QString extensionOf(const QString& name);

/// Whether the name's extension is one of the ":"-separated items of `list`, in any letter case.
/// An empty extension is none of them.
bool hasExtensionIn(const QString& name, QStringView list);

/// A file of the layer's listing is a video by its extension, and an image otherwise.
bool isVideoName(const QString& name);

/// The name after the last "/" or "\" of a PC or phone path.
QString shownFileName(const QString& path);

/// Whether a phone path lies inside a phone folder, ignoring letter case; the path may start with
/// the "\\" that the layer's listing puts in front of the memory. False when either is empty.
bool liesInside(const QString& phonePath, const QString& phoneFolder);

} // namespace glimmet
