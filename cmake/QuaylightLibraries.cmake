# ql_add_library(<target>): a static library with src/ as its include root and
# the strict warnings; each folder's CMakeLists.txt adds its files to it with
# target_sources.
function(ql_add_library target)
    add_library(${target} STATIC)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    ql_strict_warnings(${target})
endfunction()
