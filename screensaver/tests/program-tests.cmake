# Tests of the saver's start-up, command line, preview and settings.
lexamore_add_test(saver_core_tests
    SOURCES CommandLineTest.cpp PreviewPictureTest.cpp PreviewPixels.h SaverSettingsTest.cpp
    LIBRARIES saver_core)

# These start the built program.
lexamore_add_test(saver_process_tests
    SOURCES SaverProcessTest.cpp
    LIBRARIES platform)
add_dependencies(saver_process_tests LexamoreSS)

lexamore_add_test(saver_preview_tests X11
    SOURCES PreviewWindowTest.cpp PreviewPixels.h
    LIBRARIES Qt6::Gui PkgConfig::XCB)
add_dependencies(saver_preview_tests LexamoreSS)
