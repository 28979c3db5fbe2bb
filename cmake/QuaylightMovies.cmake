# ql_add_movie(<target> OUTPUT <file> [MANIFEST <movie.json>] [QML <files...>] [ASSETS <files...>]
#              [BASE <folder>] [COMPRESS zlib|none|zstd])
# Builds a compiled movie: a Qt binary resource bundle holding the QML
# documents, the assets and the manifest (always stored as "movie.json" at the
# bundle root). Paths inside the bundle are relative to BASE (default: the
# current source folder). Entries are zlib-compressed where that pays off;
# the launcher's reader accepts plain and zlib entries only.
function(ql_add_movie target)
    cmake_parse_arguments(ARG "" "OUTPUT;MANIFEST;BASE;COMPRESS" "QML;ASSETS" ${ARGN})
    if(NOT ARG_OUTPUT)
        message(FATAL_ERROR "ql_add_movie(${target}): OUTPUT is required")
    endif()
    if(NOT ARG_BASE)
        set(ARG_BASE ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    if(NOT ARG_COMPRESS)
        set(ARG_COMPRESS zlib)
    endif()
    set(entries "")
    if(ARG_MANIFEST)
        get_filename_component(manifest ${ARG_MANIFEST} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        string(APPEND entries "    <file alias=\"movie.json\">${manifest}</file>\n")
    endif()
    foreach(file IN LISTS ARG_QML ARG_ASSETS)
        get_filename_component(path ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        file(RELATIVE_PATH alias ${ARG_BASE} ${path})
        string(APPEND entries "    <file alias=\"${alias}\">${path}</file>\n")
    endforeach()
    set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${target}.qrc)
    file(CONFIGURE OUTPUT ${qrc} CONTENT "<RCC>\n  <qresource prefix=\"/\">\n${entries}  </qresource>\n</RCC>\n")
    get_filename_component(output ${ARG_OUTPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
    qt_add_binary_resources(${target} ${qrc} DESTINATION ${output}
        OPTIONS --compress-algo ${ARG_COMPRESS} --threshold 10)
endfunction()
