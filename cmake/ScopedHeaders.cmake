# SPDX-License-Identifier: MIT
#
# Each library's headers are reachable as "folder/Header.h" only by the
# library itself and by what links it: the folder is linked into an include
# root of the library's own in the build tree, so that a model file that
# includes a platform, charts or window header does not compile.
set(TOLVANE_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

function(tolvane_scoped_headers target folder)
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${folder})
        file(CREATE_LINK ${TOLVANE_SOURCE_ROOT}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
