# The display engine: layered 32-bit bitmaps over a background picture, the
# box geometry and the animation, kept apart from the window so that tests and
# the benchmark can drive them headless.
find_package(JPEG REQUIRED)

add_library(saver_display STATIC
    Bitmap32.cpp Bitmap32.h
    BoxLayout.cpp BoxLayout.h
    JpegPicture.cpp JpegPicture.h
    LayeredImage.cpp LayeredImage.h
    PixelCombine.cpp PixelCombine.h
    RenderLayer.cpp RenderLayer.h
    TickSource.cpp TickSource.h
    WordAnimation.cpp WordAnimation.h)
target_include_directories(saver_display PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(saver_display PUBLIC platform Qt6::Gui PRIVATE JPEG::JPEG lexamore_warnings)
