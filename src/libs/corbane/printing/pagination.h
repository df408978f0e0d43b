#pragma once

#include <QImage>
#include <QList>
#include <QPicture>

class QTextDocument;

namespace corbane {

// `area` is the part of the paper inside the margins, in screen pixels.

/// Breaks the document into pages of that size and records each of them.
QList<QPicture> paginate(QTextDocument& document, const QRect& area);

/// One page for each image, which is centred, and scaled down if it does not fit.
QList<QPicture> paginate(const QList<QImage>& images, const QRect& area);

} // namespace corbane
