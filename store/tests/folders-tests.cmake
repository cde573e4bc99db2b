lexamore_add_test(folders-tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DataFoldersTest.cpp
    LIBRARIES store)
