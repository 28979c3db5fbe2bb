# ql_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS unit|integration ...] [TIMEOUT s])
# Builds one QtTest executable and registers it with CTest, run offscreen.
function(ql_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    ql_strict_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        LABELS "${ARG_LABELS}"
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QL_TEST_ARTIFACTS=${PROJECT_BINARY_DIR}/test-artifacts;QL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
