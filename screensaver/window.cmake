# The saver window and the plain classes of a run behind it: vocabulary,
# pictures, speech, the word cycle and the requests to close from outside.
add_library(saver_window STATIC
    PictureCycle.cpp PictureCycle.h
    SaverApplication.cpp SaverApplication.h
    SaverSpeech.cpp SaverSpeech.h
    SaverVocabulary.cpp SaverVocabulary.h
    SaverWindow.cpp SaverWindow.h
    SystemCloseRequests.cpp SystemCloseRequests.h
    TForm1.cpp TForm1.h
    WordCycle.cpp WordCycle.h)
target_link_libraries(saver_window PUBLIC saver_display saver_core store Qt6::Widgets Qt6::DBus
                      PRIVATE PkgConfig::XCB lexamore_warnings)
