# Tests of the literal functions, the SQLite binding, TSQLite, TLiteDB and the
# vocabulary file. They check the files through SQLite itself, linked directly.
find_package(SQLite3 REQUIRED)
set(vocabulary_test_dir ${CMAKE_CURRENT_LIST_DIR}/vocabulary)

# Stand-ins for the library: libfake_sqlite_<n>.so lacks the n-th name the
# binding looks up; libfake_sqlite_0.so has all fifteen.
set(fake_sqlite_dir ${CMAKE_CURRENT_BINARY_DIR}/fake-sqlite)
set(fake_sqlite_targets)
foreach(missing RANGE 0 15)
    add_library(fake_sqlite_${missing} SHARED ${vocabulary_test_dir}/fake_sqlite.c)
    target_compile_definitions(fake_sqlite_${missing} PRIVATE OMIT=${missing})
    set_target_properties(fake_sqlite_${missing} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${fake_sqlite_dir})
    list(APPEND fake_sqlite_targets fake_sqlite_${missing})
endforeach()

# Another program holding a vocabulary locked.
add_executable(vocabulary_lock_holder ${vocabulary_test_dir}/lock_holder.c)
target_link_libraries(vocabulary_lock_holder PRIVATE SQLite::SQLite3 lexamore_warnings)

# The store's writer in a process of its own, to be killed part way.
add_executable(vocabulary_crash_writer ${vocabulary_test_dir}/crash_writer.cpp)
target_link_libraries(vocabulary_crash_writer PRIVATE store lexamore_warnings)

lexamore_add_test(vocabulary_tests
    SOURCES
        ${vocabulary_test_dir}/StoreFixture.cpp ${vocabulary_test_dir}/StoreFixture.h
        ${vocabulary_test_dir}/HelperProcess.h
        ${vocabulary_test_dir}/SqlLiteralTest.cpp
        ${vocabulary_test_dir}/CommaTextTest.cpp
        ${vocabulary_test_dir}/SqliteBindingTest.cpp
        ${vocabulary_test_dir}/TSQLiteTest.cpp
        ${vocabulary_test_dir}/TLiteDBTest.cpp
        ${vocabulary_test_dir}/VocabularyFileTest.cpp
        ${vocabulary_test_dir}/LockTest.cpp
        ${vocabulary_test_dir}/CrashSafetyTest.cpp
    LIBRARIES store SQLite::SQLite3)
target_compile_definitions(vocabulary_tests PRIVATE
    FAKE_SQLITE_DIR="${fake_sqlite_dir}"
    LOCK_HOLDER="$<TARGET_FILE:vocabulary_lock_holder>"
    CRASH_WRITER="$<TARGET_FILE:vocabulary_crash_writer>")
add_dependencies(vocabulary_tests vocabulary_lock_holder vocabulary_crash_writer ${fake_sqlite_targets})
