target_sources(store PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ActiveVocabularyList.cpp ${CMAKE_CURRENT_LIST_DIR}/ActiveVocabularyList.h
    ${CMAKE_CURRENT_LIST_DIR}/ConfigIni.cpp ${CMAKE_CURRENT_LIST_DIR}/ConfigIni.h
    ${CMAKE_CURRENT_LIST_DIR}/ThemesIni.cpp ${CMAKE_CURRENT_LIST_DIR}/ThemesIni.h)
