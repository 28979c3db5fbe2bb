# ql_add_library(<target>): a static library with src/ as its include root and
# the strict warnings; each folder's CMakeLists.txt adds its files to it with
# target_sources.
# In a fuzzing build the libraries carry the fuzzer's coverage and the
# sanitizers, so a fuzz target that links them fuzzes the shipped code; the
# programs that link them get the sanitizers' run-time, and the rest of the
# tree (tests, tools) is compiled as usual.
function(ql_add_library target)
    add_library(${target} STATIC)
    set_property(GLOBAL APPEND PROPERTY QL_LIBRARIES ${target})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    ql_strict_warnings(${target})
    if(QL_BUILD_FUZZERS)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
            -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
        target_link_options(${target} INTERFACE -fsanitize=address,undefined)
    endif()
endfunction()
