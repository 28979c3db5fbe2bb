# cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
# Fails when a file includes a header of a library its own library does not
# build on. The link graph catches a call that runs upward, but not an
# include of a header-only class or an inline function; this does.

# Folder (most specific first) -> library.
set(folders
    platform/movies ql_platform_gui  platform/gui ql_platform_gui  platform/sound ql_sound  platform ql_platform
    utils ql_foundation  http ql_foundation  config ql_foundation
    amf ql_transport  sylvara ql_transport  core ql_transport  logic ql_transport
    rpc ql_transport  player ql_transport  transport ql_transport
    resources ql_resources  controls ql_controls
    lobby ql_lobby  menu ql_lobby  game ql_lobby
    shell ql_shell  events ql_shell  interprocess ql_shell)
# Library -> every library it may include from (itself and all below it).
set(allowed_ql_platform ql_platform)
set(allowed_ql_platform_gui ql_platform_gui ql_platform)
set(allowed_ql_sound ql_sound ql_platform)
set(allowed_ql_foundation ql_foundation ql_platform)
set(allowed_ql_transport ql_transport ql_platform)
set(allowed_ql_resources ql_resources ql_transport ql_foundation ql_platform)
set(allowed_ql_controls ql_controls ql_foundation ql_platform_gui ql_platform)
set(allowed_ql_lobby ql_lobby ql_controls ql_resources ql_transport ql_foundation ql_platform_gui ql_platform)
set(allowed_ql_shell ql_shell ql_lobby ql_controls ql_resources ql_transport ql_foundation ql_platform_gui ql_platform)

function(library_of path out)
    set(pairs ${folders})
    set(${out} "" PARENT_SCOPE)
    while(pairs)
        list(POP_FRONT pairs folder library)
        if(path STREQUAL folder OR path MATCHES "^${folder}/")
            set(${out} ${library} PARENT_SCOPE)
            return()
        endif()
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
