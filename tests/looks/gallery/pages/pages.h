#pragma once

#include <QWidget>

#include <memory>

/// Windows full of sample widgets, to be shown under the application's style.
namespace looks {

QWidget* createCorvixPage();
QWidget* createQellPage();
QWidget* createTreskPage();

/// The page for the style with this key.
inline std::unique_ptr<QWidget> createPage(const QString& key)
{
    if (key.compare("QellStyle", Qt::CaseInsensitive) == 0)
        return std::unique_ptr<QWidget>(createQellPage());
    if (key.compare("TreskStyle", Qt::CaseInsensitive) == 0)
        return std::unique_ptr<QWidget>(createTreskPage());
    return std::unique_ptr<QWidget>(createCorvixPage());
}

} // namespace looks
