target_sources(store PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DataFolders.cpp ${CMAKE_CURRENT_LIST_DIR}/DataFolders.h)
