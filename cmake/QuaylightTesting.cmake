# ql_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS unit|integration ...] [TIMEOUT s]
#             [SHARDS n])
# Builds one QtTest executable and registers it with CTest, run offscreen.
# SHARDS splits a long suite of independent test functions into n CTest tests
# (<name>-1of<n>, ...), each running every n-th function, so they run side by
# side and each has the whole time-out.
# TIMEOUT is what a plain build needs on a machine whose every core is busy;
# under the sanitizers every test runs several times slower, so its time-out
# is scaled by 4 there (-DQL_TEST_TIMEOUT_SCALE=<n> sets the factor).
if(DEFINED QL_TEST_TIMEOUT_SCALE)
    set(ql_timeout_scale ${QL_TEST_TIMEOUT_SCALE})
elseif(QL_SANITIZE)
    set(ql_timeout_scale 4)
else()
    set(ql_timeout_scale 1)
endif()
# Screenshots and other files a test leaves for a person to look at.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/test-artifacts)
# What a test stores without a folder of its own (settings, compiled QML,
# app data) lands in the build tree, never in the home of whoever runs it.
set(ql_test_home "XDG_DATA_HOME=${PROJECT_BINARY_DIR}/test-home/share;XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-home/config;XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/test-home/cache")

function(ql_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * ${ql_timeout_scale}")
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    ql_strict_warnings(${name})
    if(ARG_SHARDS)
        set(tests "")
        foreach(shard RANGE 1 ${ARG_SHARDS})
            add_test(NAME ${name}-${shard}of${ARG_SHARDS}
                COMMAND ${PROJECT_SOURCE_DIR}/cmake/run-test-shard $<TARGET_FILE:${name}> ${shard} ${ARG_SHARDS})
            list(APPEND tests ${name}-${shard}of${ARG_SHARDS})
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${name})
        set(tests ${name})
    endif()
    # QtTest's own watchdog (5 minutes per function) gives way to the test's time-out.
    set_tests_properties(${tests} PROPERTIES
        LABELS "${ARG_LABELS}"
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=${ARG_TIMEOUT}000;QL_TEST_ARTIFACTS=${PROJECT_BINARY_DIR}/test-artifacts;QL_SOURCE_DIR=${PROJECT_SOURCE_DIR};${ql_test_home}")
endfunction()
