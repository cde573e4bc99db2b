# The word cycle, speech, pictures and the close requests, headless.
lexamore_add_test(saver_window_tests
    SOURCES CycleFixture.cpp CycleFixture.h FakeSpeech.h
            PictureCycleTest.cpp SaverSpeechTest.cpp SystemCloseRequestsTest.cpp WordCycleTest.cpp
    LIBRARIES saver_window saver_test_jpeg)

# The built program under Xvfb.
lexamore_add_test(saver_window_x11_tests X11
    SOURCES SaverWindowTest.cpp
    LIBRARIES store platform saver_test_jpeg PkgConfig::XCB)
add_dependencies(saver_window_x11_tests LexamoreSS)
