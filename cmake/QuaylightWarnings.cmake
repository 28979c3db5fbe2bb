# Strict warnings for the project's own code; third-party and generated code keep their own.
# A warning stops the build only with QL_WERROR (CI turns it on), so a newer
# compiler's new warning does not keep a plain build from finishing.
option(QL_WERROR "Treat warnings in the project's own code as errors" OFF)
function(ql_strict_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_KEYWORDS)
    if(QL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

if(QL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Every test links the project's static libraries, so their debug information
# is repeated in each of some eighty programs: keep it compressed on disk.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32)
    add_compile_options($<$<OR:$<CONFIG:Debug>,$<CONFIG:RelWithDebInfo>>:-gz>)
    add_link_options($<$<OR:$<CONFIG:Debug>,$<CONFIG:RelWithDebInfo>>:-Wl,--compress-debug-sections=zlib>)
endif()
