# espeak-ng is loaded at run time; its header gives the types and constants.
find_path(ESPEAK_NG_INCLUDE_DIR espeak-ng/speak_lib.h REQUIRED)
target_sources(store PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Speech.cpp ${CMAKE_CURRENT_LIST_DIR}/Speech.h)
target_include_directories(store PRIVATE ${ESPEAK_NG_INCLUDE_DIR})
