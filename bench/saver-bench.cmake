# The saver's frame composition and picture loading against plain QPainter and libjpeg.
find_package(JPEG REQUIRED)
add_executable(saver_bench saver_bench.cpp)
target_link_libraries(saver_bench PRIVATE saver_display saver_test_jpeg JPEG::JPEG benchmark::benchmark Qt6::Gui lexamore_warnings)
