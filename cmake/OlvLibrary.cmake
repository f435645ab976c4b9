# Each folder of the folder graph (DESIGN.md) has an include root of its own: a folder under the
# build tree holding one link, named as the folder, to the folder's sources. A file names another
# folder's header from the top of the tree ("platform/shell.h"), and finds it only when its
# target links a library of that folder; so the compiler refuses what the graph forbids.

# olv_folder_root(<variable>): the include root of the folder being configured.
function(olv_folder_root variable)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    # The graph's folder: the first part of the path, the first two under ui/ and tests/.
    if(rel MATCHES "^(ui|tests)/([^/]+)")
        set(folder "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
    else()
        string(REGEX REPLACE "/.*" "" folder "${rel}")
    endif()
    string(REPLACE "/" "_" name "${folder}")
    set(root ${PROJECT_BINARY_DIR}/include-roots/${name})
    if(IS_SYMLINK ${root}/${folder})
        file(READ_SYMLINK ${root}/${folder} target)
    else()
        set(target "")
    endif()
    if(NOT target STREQUAL "${PROJECT_SOURCE_DIR}/${folder}") # new, or a tree that moved
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(REMOVE ${root}/${folder})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    set(${variable} ${root} PARENT_SCOPE)
endfunction()

# olv_add_library(<name> [QT] <files...> [PUBLIC <targets...>] [PRIVATE <targets...>])
# A static library whose headers are included from the top of the tree ("plist/plist_text.h"),
# through its folder's include root. QT runs moc over it; every other target is built without
# it. The tests' own libraries may include every folder, as the tests do.
function(olv_add_library name)
    cmake_parse_arguments(ARG "QT" "" "PUBLIC;PRIVATE" ${ARGN})
    add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
    olv_folder_root(root)
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${root}>)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(rel MATCHES "^tests/")
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    if(ARG_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
endfunction()
