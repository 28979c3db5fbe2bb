# Adds every immediate subfolder of the current folder (but those named after
# EXCEPT), so areas can be added side by side without editing a shared list.
# A subfolder without a CMakeLists.txt stops the configuration: nothing that
# sits in the tree is left out of the build unnoticed.
function(ql_add_subfolders)
    cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(child IN_LIST ARG_EXCEPT OR NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child})
            continue()
        endif()
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${child} has no CMakeLists.txt; "
                "give it one or name it after EXCEPT")
        endif()
        add_subdirectory(${child})
    endforeach()
endfunction()
