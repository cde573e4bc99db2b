#include <QApplication>
#include <gtest/gtest.h>

namespace {

void setDefault(const char *name, const QByteArray &value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

} // namespace

// Every test executable gets a widget application: fonts, images and message
// boxes need one. Headless runs set QT_QPA_PLATFORM=offscreen. Listing the
// tests (CTest's discovery at build time, without that variable) needs none.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // The build's folders, unless the environment names others.
    setDefault("LEXAMORE_BIN_DIR", LEXAMORE_BUILT_BIN_DIR);
    setDefault("LEXAMORE_SOURCE_DIR", LEXAMORE_BUILT_SOURCE_DIR);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
