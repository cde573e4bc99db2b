# The display engine, headless: box geometry, animation, blending and composition, pictures.
lexamore_add_test(saver_display_tests
    SOURCES BoxLayoutTest.cpp CompositionTest.cpp JpegPictureTest.cpp WordAnimationTest.cpp
            TestJpeg.cpp TestJpeg.h
    LIBRARIES saver_display JPEG::JPEG)
