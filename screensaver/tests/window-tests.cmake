# The word cycle, speech, pictures and the close requests, headless.
lexamore_add_test(saver_window_tests
    SOURCES CycleFixture.cpp CycleFixture.h FakeSpeech.h
            PictureCycleTest.cpp SaverSpeechTest.cpp SystemCloseRequestsTest.cpp WordCycleTest.cpp
            TestJpeg.cpp TestJpeg.h
    LIBRARIES saver_window JPEG::JPEG)

# The built program under Xvfb.
lexamore_add_test(saver_window_x11_tests X11
    SOURCES SaverWindowTest.cpp TestJpeg.cpp TestJpeg.h
    LIBRARIES store platform JPEG::JPEG PkgConfig::XCB)
add_dependencies(saver_window_x11_tests LexamoreSS)
