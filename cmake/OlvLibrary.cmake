# olv_add_library(<name> [QT] <files...> [PUBLIC <targets...>] [PRIVATE <targets...>])
# A static library whose headers are included from the top of the tree ("plist/plist.h"). QT
# runs moc over it; every other target is built without it.
function(olv_add_library name)
    cmake_parse_arguments(ARG "QT" "" "PUBLIC;PRIVATE" ${ARGN})
    add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    if(ARG_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
endfunction()

