lexamore_add_test(speech-tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpeechTest.cpp
    LIBRARIES store)
