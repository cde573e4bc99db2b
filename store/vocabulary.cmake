# SQL literals, the SQLite binding, the two query classes and the vocabulary file.
# SQLite itself is loaded at run time; only its header is needed here.
find_package(SQLite3 REQUIRED)
target_include_directories(store PRIVATE ${SQLite3_INCLUDE_DIRS})
target_sources(store PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CommaText.cpp ${CMAKE_CURRENT_LIST_DIR}/CommaText.h
    ${CMAKE_CURRENT_LIST_DIR}/SqlLiteral.cpp ${CMAKE_CURRENT_LIST_DIR}/SqlLiteral.h
    ${CMAKE_CURRENT_LIST_DIR}/SqliteStore.cpp ${CMAKE_CURRENT_LIST_DIR}/SqliteStore.h
    ${CMAKE_CURRENT_LIST_DIR}/TSQLite.cpp ${CMAKE_CURRENT_LIST_DIR}/TSQLite.h
    ${CMAKE_CURRENT_LIST_DIR}/TLiteDB.cpp ${CMAKE_CURRENT_LIST_DIR}/TLiteDB.h
    ${CMAKE_CURRENT_LIST_DIR}/VocabularyFile.cpp ${CMAKE_CURRENT_LIST_DIR}/VocabularyFile.h)
