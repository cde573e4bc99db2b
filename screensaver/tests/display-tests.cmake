# The display engine, headless: box geometry, animation, blending and composition, pictures.
lexamore_add_test(saver_display_tests
    SOURCES BoxLayoutTest.cpp CompositionTest.cpp JpegPictureTest.cpp WordAnimationTest.cpp
    LIBRARIES saver_display saver_test_jpeg JPEG::JPEG)
