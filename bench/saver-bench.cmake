# The saver's frame composition and picture loading against plain QPainter and libjpeg.
find_package(JPEG REQUIRED)
add_executable(saver_bench saver_bench.cpp
    ${PROJECT_SOURCE_DIR}/screensaver/tests/TestJpeg.cpp ${PROJECT_SOURCE_DIR}/screensaver/tests/TestJpeg.h)
target_include_directories(saver_bench PRIVATE ${PROJECT_SOURCE_DIR}/screensaver/tests)
target_link_libraries(saver_bench PRIVATE saver_display JPEG::JPEG benchmark::benchmark Qt6::Gui lexamore_warnings)
