#include <QApplication>
#include <gtest/gtest.h>

// Every test executable gets a widget application: fonts, images and message
// boxes need one. Headless runs set QT_QPA_PLATFORM=offscreen.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
