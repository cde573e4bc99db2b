lexamore_add_test(settings-tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ActiveVocabularyListTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ConfigIniTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ThemesIniTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/IniTestFiles.h
    LIBRARIES store)
