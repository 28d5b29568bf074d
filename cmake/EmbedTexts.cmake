# SPDX-License-Identifier: MIT
#
# Text files built into a program as std::string_views: the class's pages,
# the lessons' words. The source is written at configure time, and written
# again only when a file's text changed (the build reads the files again
# when one does).
#
#   tolvane_embed_texts(OUTPUT file.cpp HEADER "room/Header.h" NAMESPACE ns
#       DELIMITER word TEXTS Name1 path1 Name2 path2 …)
function(tolvane_embed_texts)
    cmake_parse_arguments(EMBED "" "OUTPUT;HEADER;NAMESPACE;DELIMITER" "TEXTS" ${ARGN})
    set(text "// Made by the build.\n#include \"${EMBED_HEADER}\"\nnamespace ${EMBED_NAMESPACE} {\n")
    set(texts ${EMBED_TEXTS})
    while(texts)
        list(POP_FRONT texts name file)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
        file(READ ${file} content)
        string(FIND "${content}" ")${EMBED_DELIMITER}\"" clash)
        if(NOT clash EQUAL -1)
            message(FATAL_ERROR "${file} holds the end of a raw string")
        endif()
        string(APPEND text "const std::string_view ${name} = R\"${EMBED_DELIMITER}(${content})${EMBED_DELIMITER}\";\n")
    endwhile()
    string(APPEND text "}\n")
    set(old_text "")
    if(EXISTS ${EMBED_OUTPUT})
        file(READ ${EMBED_OUTPUT} old_text)
    endif()
    if(NOT old_text STREQUAL text)
        file(WRITE ${EMBED_OUTPUT} "${text}")
    endif()
endfunction()
