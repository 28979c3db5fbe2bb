# Test movies built from the sources beside this file. ql_test_movies(<prefix> <out>)
# makes the targets <prefix>_timeline ... and puts the bundles in <out>.
set(QL_TEST_MOVIE_SOURCES ${CMAKE_CURRENT_LIST_DIR})
function(ql_test_movies prefix out)
    set(src ${QL_TEST_MOVIE_SOURCES})
    ql_add_movie(${prefix}_timeline OUTPUT ${out}/timeline.swf BASE ${src}/timeline
        MANIFEST ${src}/timeline/movie.json QML ${src}/timeline/main.qml ${src}/timeline/parts/Reel.qml
        ASSETS ${src}/timeline/paytable.txt)
    ql_add_movie(${prefix}_timeline_zstd OUTPUT ${out}/timeline-zstd.swf BASE ${src}/timeline COMPRESS zstd
        MANIFEST ${src}/timeline/movie.json QML ${src}/timeline/main.qml ${src}/timeline/parts/Reel.qml
        ASSETS ${src}/timeline/paytable.txt)
    ql_add_movie(${prefix}_oneframe OUTPUT ${out}/oneframe.swf BASE ${src}/oneframe
        MANIFEST ${src}/oneframe/movie.json QML ${src}/oneframe/main.qml)
    ql_add_movie(${prefix}_sandbox OUTPUT ${out}/sandbox.swf BASE ${src}/sandbox
        MANIFEST ${src}/sandbox/movie.json QML ${src}/sandbox/main.qml ASSETS ${src}/sandbox/dot.png)
    ql_add_movie(${prefix}_plugin OUTPUT ${out}/plugin.swf BASE ${src}/plugin
        MANIFEST ${src}/plugin/movie.json QML ${src}/plugin/main.qml ASSETS ${src}/plugin/qmldir)
    ql_add_movie(${prefix}_types OUTPUT ${out}/types.swf BASE ${src}/types
        MANIFEST ${src}/types/movie.json QML ${src}/types/Reel.qml)
    foreach(piece bartrack bartail barhead)
        ql_add_movie(${prefix}_${piece} OUTPUT ${out}/${piece}.swf BASE ${src}/${piece}
            MANIFEST ${src}/${piece}/movie.json QML ${src}/${piece}/main.qml)
    endforeach()
    add_custom_target(${prefix}_all DEPENDS ${prefix}_bartrack ${prefix}_bartail ${prefix}_barhead ${prefix}_timeline ${prefix}_timeline_zstd ${prefix}_oneframe
        ${prefix}_sandbox ${prefix}_plugin ${prefix}_types)
endfunction()
