# cmake -DSOURCE_DIR=<src> -DLAYERS=<layers.cmake> -P CheckLayers.cmake
# Fails when a file includes a header of a library its own library does not
# build on. The link graph catches a call that runs upward, but not an
# include of a header-only class or an inline function; this does.
# LAYERS is written by the configuration from the targets: per library, the
# folders of its sources (folders_<lib>) and the libraries it may include
# from, itself and all it links (allowed_<lib>).
cmake_minimum_required(VERSION 3.25)
include(${LAYERS})

# A folder belongs to the library whose sources are in it, or else to the
# library of its nearest such parent (a folder of headers only).
function(library_of folder out)
    while(TRUE)
        foreach(library IN LISTS libraries)
            if(folder IN_LIST folders_${library})
                set(${out} ${library} PARENT_SCOPE)
                return()
            endif()
        endforeach()
        if(NOT folder MATCHES "/")
            set(${out} "" PARENT_SCOPE)
            return()
        endif()
        string(REGEX REPLACE "/[^/]*$" "" folder "${folder}")
    endwhile()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults 0)
foreach(source IN LISTS sources)
    get_filename_component(folder ${source} DIRECTORY)
    library_of("${folder}" mine)
    if(NOT mine)
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
        if(NOT EXISTS ${SOURCE_DIR}/${header})
            continue() # a header beside the file, or generated
        endif()
        get_filename_component(header_folder ${header} DIRECTORY)
        library_of("${header_folder}" theirs)
        if(theirs AND NOT theirs IN_LIST allowed_${mine})
            message(SEND_ERROR "${source} (${mine}) includes ${header} (${theirs}), a library it does not build on")
            math(EXPR faults "${faults} + 1")
        endif()
    endforeach()
endforeach()
list(LENGTH sources count)
message(STATUS "${count} files read, upward includes: ${faults}")
