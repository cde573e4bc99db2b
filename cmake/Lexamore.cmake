# Shared build rules. Flags and the one include root (the project folder, so
# that every include names its header's path) go through an interface target,
# so that no global options leak into targets that do not ask for them.
add_library(lexamore_defaults INTERFACE)
target_compile_options(lexamore_defaults INTERFACE -Wall -Wextra)
target_include_directories(lexamore_defaults INTERFACE ${PROJECT_SOURCE_DIR})

# The folder that holds the five programs, the pictures and the library link.
set(LEXAMORE_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/lexamore")

# Programs find a bare library name in their own folder first, as on Windows.
function(lexamore_set_origin_rpath target)
    set_target_properties(${target} PROPERTIES
        BUILD_RPATH "$ORIGIN"
        INSTALL_RPATH "$ORIGIN"
        BUILD_WITH_INSTALL_RPATH OFF)
endfunction()

# One of the five programs: built into <build>/bin so that the programs find
# each other beside themselves, installed into the install folder.
function(lexamore_add_program target)
    cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;LIBRARIES" ${ARGN})
    qt_add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} lexamore_defaults)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
    if(ARG_OUTPUT_NAME)
        set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
    endif()
    lexamore_set_origin_rpath(${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${LEXAMORE_INSTALL_DIR})
endfunction()

# A GoogleTest executable, its cases registered with CTest one by one.
# Tests run headless unless they are marked X11 (then under their own Xvfb).
# Discovered cases take a single ENVIRONMENT entry (their property list is
# flattened once more); the build folders reach every test through the test main.
function(lexamore_add_test target)
    cmake_parse_arguments(ARG "X11" "TIMEOUT" "SOURCES;LIBRARIES;PROPERTIES" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} lexamore_test_support
                          GTest::gtest GTest::gmock lexamore_defaults)
    lexamore_set_origin_rpath(${target})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    if(ARG_X11)
        # One Xvfb per test executable, so that X tests may run side by side.
        add_test(NAME ${target}
                 COMMAND "${PROJECT_SOURCE_DIR}/tests/run-under-xvfb.sh" $<TARGET_FILE:${target}>)
        set_tests_properties(${target} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${ARG_PROPERTIES})
    else()
        gtest_discover_tests(${target}
            DISCOVERY_TIMEOUT 60
            PROPERTIES TIMEOUT ${ARG_TIMEOUT}
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                       ${ARG_PROPERTIES})
    endif()
endfunction()
