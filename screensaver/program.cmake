# The saver's start-up, command line, preview and settings: a library of plain
# parts that the program and its tests share.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

add_library(saver_core STATIC
    CommandLine.cpp CommandLine.h
    ConfigureMode.cpp ConfigureMode.h
    PreviewMode.cpp PreviewMode.h
    RandomPick.cpp RandomPick.h
    SaverContext.cpp SaverContext.h
    SaverSettings.cpp SaverSettings.h)
target_include_directories(saver_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(saver_core PUBLIC store platform Qt6::Widgets PRIVATE PkgConfig::XCB lexamore_warnings)

lexamore_add_program(LexamoreSS OUTPUT_NAME Lexamore_Tutor_Screensaver
    SOURCES main.cpp SaverProgram.cpp SaverProgram.h
    LIBRARIES saver_window saver_core store)
