#include "helpguide/guide.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>

namespace helpguide {
namespace {

constexpr QLatin1String kStartPage("index.html");
constexpr QLatin1String kStyleSheet("help.css");
constexpr int kResolution = 300;
constexpr qreal kMarginMillimetres = 18;
constexpr int kPointSize = 11;

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

/// The pages that the start page links to, each once, in the order of their first link.
QStringList linkedPages(const QString& startPage, const QDir& book)
{
    static const QRegularExpression link(uR"(href="([^"#]+\.html))"_qs);
    QStringList pages;
    for (const QRegularExpressionMatch& match : link.globalMatch(startPage)) {
        const QString page = match.captured(1);
        if (page != kStartPage && !pages.contains(page) && book.exists(page))
            pages.append(page);
    }
    return pages;
}

/// The page's title, as its head gives it.
QString pageTitle(const QString& page)
{
    static const QRegularExpression title(uR"(<title>(.*?)</title>)"_qs);
    return title.match(page).captured(1);
}

/// A page's own content: what follows its head, without the paragraphs that only lead to other
/// pages, and without its links' targets.
QString pageBody(const QString& page)
{
    static const QRegularExpression head(uR"(^.*<link[^>]*>)"_qs,
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression navigation(
        uR"(<p>(\s|&middot;|\x{00B7}|<a\s[^>]*>[^<]*</a>)*(?=<p>|</html>|$))"_qs);
    static const QRegularExpression anchor(uR"(<a\s[^>]*>(.*?)</a>)"_qs,
                                           QRegularExpression::DotMatchesEverythingOption);
    QString body = page;
    body.remove(head);
    body.remove(navigation);
    body.remove(u"</html>"_qs);
    body.replace(anchor, u"\\1"_qs);
    return body;
}

} // namespace

QString bookAsHtml(const QString& bookFolder)
{
    const QDir book(bookFolder);
    const QString startPage = readText(book.filePath(kStartPage));
    if (startPage.isEmpty())
        return {};

    QString html = u"<title>%1</title>"_qs.arg(pageTitle(startPage)) + pageBody(startPage);
    for (const QString& page : linkedPages(startPage, book)) {
        html += u"<div style=\"page-break-before: always\">"_qs;
        html += pageBody(readText(book.filePath(page)));
        html += u"</div>"_qs;
    }
    return html;
}

bool writePdf(const QString& html, const QString& bookFolder, const QString& pdfPath)
{
    QPdfWriter writer(pdfPath);
    if (!writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(kMarginMillimetres, kMarginMillimetres,
                                                    kMarginMillimetres, kMarginMillimetres),
                                          QPageLayout::Millimeter)))
        return false;
    writer.setResolution(kResolution);

    QTextDocument document;
    document.setDefaultFont(QFont(u"Roboto"_qs, kPointSize));
    document.setDefaultStyleSheet(readText(QDir(bookFolder).filePath(kStyleSheet)));
    document.setHtml(html);
    if (const QString title = document.metaInformation(QTextDocument::DocumentTitle);
        !title.isEmpty())
        writer.setTitle(title);
    document.print(&writer);
    return QFile::exists(pdfPath) && QFileInfo(pdfPath).size() > 0;
}

} // namespace helpguide
