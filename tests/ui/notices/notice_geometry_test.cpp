#include "ui/notices/notice_geometry.h"

#include <gtest/gtest.h>

namespace olv {
namespace {

TEST(CentreOver, AboutWindowOverTheMainWindow)
{
    CentredCorner c = CentreOver({ 100, 50, 633, 350 }, 284, 190);
    EXPECT_DOUBLE_EQ(c.left, 274.5);
    EXPECT_DOUBLE_EQ(c.top, 130.0);
    Point p = ToPixels(c);
    EXPECT_EQ(p.x, 274);
    EXPECT_EQ(p.y, 130);
}

TEST(CentreOver, LargerThanTheWindowUnderItAndNegativeCoordinates)
{
    struct Case {
        WindowFrame over;
        int width, height;
        double left, top;
        int x, y;
    };
    const Case cases[] = {
        { { 0, 0, 100, 100 }, 300, 201, -100.0, -50.5, -100, -50 },
        { { -50, -20, 101, 11 }, 100, 10, -49.5, -19.5, -49, -19 },
        { { 10, 20, 284, 190 }, 284, 190, 10.0, 20.0, 10, 20 },
    };
    for (const Case& c : cases) {
        CentredCorner corner = CentreOver(c.over, c.width, c.height);
        EXPECT_DOUBLE_EQ(corner.left, c.left);
        EXPECT_DOUBLE_EQ(corner.top, c.top);
        Point p = ToPixels(corner);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

TEST(ReleasedInside, OnlyStrictlyInsideTheControl)
{
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        { 32, 32, true },
        { 1, 1, true },
        { 63, 63, true },
        { 0, 32, false },
        { 32, 0, false },
        { 64, 32, false },
        { 32, 64, false },
        { -5, 10, false },
        { 10, 200, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReleasedInside(c.x, c.y, 64, 64), c.inside) << c.x << "," << c.y;
}

} // namespace
} // namespace olv
