#pragma once

// Compares the places of a window's controls between a left-to-right and a right-to-left run.

#include "ostrel/core/zeltlib.h"
#include "ostrel/skin/skinmessages.h"
#include "testservices.h"

#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace glimmet {

/// Glimmet's own direction and the skin library's, as the program sets both for its language;
/// left-to-right again at the end of the scope.
class Direction
{
public:
    Direction(TestServices& services, bool rightToLeft)
        : m_services(services)
    {
        m_services.rightToLeft = rightToLeft;
        ostrel::CZeltLib::SetLayout(rightToLeft ? 1 : 0);
    }
    ~Direction()
    {
        m_services.rightToLeft = false;
        ostrel::CZeltLib::SetLayout(0);
    }
    Q_DISABLE_COPY_MOVE(Direction)

private:
    TestServices& m_services;
};

/// The rectangle of each visible control of the window that has an id, by id.
inline std::map<std::uint32_t, QRect> placedControls(const QWidget& window)
{
    std::map<std::uint32_t, QRect> places;
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const std::uint32_t id = ostrel::controlId(child);
        if (id != 0 && child->isVisibleTo(&window))
            places[id] = child->geometry();
    }
    return places;
}

inline std::string text(const QRect& place)
{
    return QStringLiteral("(%1, %2) %3 x %4")
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height())
        .toStdString();
}

/// Each right-to-left control stands where its left-to-right one stands, mirrored in the window.
inline void expectMirrored(const std::map<std::uint32_t, QRect>& leftToRight,
                           const std::map<std::uint32_t, QRect>& rightToLeft, const QRect& window,
                           const QString& where)
{
    ASSERT_FALSE(leftToRight.empty()) << where.toStdString();
    ASSERT_EQ(leftToRight.size(), rightToLeft.size()) << where.toStdString();
    for (const auto& [id, place] : leftToRight) {
        const auto mirrored = rightToLeft.find(id);
        ASSERT_NE(mirrored, rightToLeft.end()) << where.toStdString() << " control " << id;
        const QRect expected = QStyle::visualRect(Qt::RightToLeft, window, place);
        EXPECT_TRUE(mirrored->second == expected)
            << where.toStdString() << " control " << id << ": " << text(mirrored->second)
            << " where " << text(expected) << " mirrors " << text(place);
    }
}

} // namespace glimmet
