#include <QApplication>
#include <gtest/gtest.h>

// Every test executable gets a widget application: fonts, images and message
// boxes need one. Headless runs set QT_QPA_PLATFORM=offscreen. Listing the
// tests (CTest's discovery at build time, without that variable) needs none.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
