# The store's writer and reader against SQLite used directly, in one run.
find_package(SQLite3 REQUIRED)
add_executable(store_bench ${CMAKE_CURRENT_LIST_DIR}/StoreBench.cpp)
target_link_libraries(store_bench PRIVATE store SQLite::SQLite3 benchmark::benchmark lexamore_warnings)
