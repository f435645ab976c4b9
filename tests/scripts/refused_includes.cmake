# The build enforces the folder graph: a file compiled exactly as the build compiles a source of
# folder F (its compile command from compile_commands.json) cannot include a header of a folder
# F may not include, and still includes what F may. Each case is one line:
#   SOURCE | HEADER | refused or allowed
# A case whose source is not in this build (the GUI's, in a GUI-free build) is left out.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -P refused_includes.cmake
set(cases
    "plist/base64.cpp|platform/shell.h|refused"
    "plist/base64.cpp|platform/file_codes.h|refused"
    "plist/base64.cpp|probe/findings_source.h|refused"
    "plist/base64.cpp|app/app.h|refused"
    "platform/gestalt_posix.cpp|plist/plist_text.h|refused"
    "platform/gestalt_posix.cpp|olvander/plist/plist.h|refused"
    "base/local_text.cpp|platform/shell.h|refused"
    "probe/findings_source.cpp|modeswitch/mode_script.h|refused"
    "ui/widgets/canvas.cpp|app/app.h|refused"
    "plist/base64.cpp|base/exceptions.h|allowed"
    "plist/base64.cpp|olvander/plist/plist.h|allowed"
    "probe/findings_source.cpp|platform/shell.h|allowed"
    "tools/olv-plist/main.cpp|plist/plist_text.h|allowed"
    "ui/widgets/canvas.cpp|base/exceptions.h|allowed"
)

get_filename_component(BUILD_DIR "${BUILD_DIR}" ABSOLUTE)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(READ ${BUILD_DIR}/compile_commands.json database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON file GET "${database}" ${i} file)
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
    string(JSON command_${rel} GET "${database}" ${i} command)
    string(JSON directory_${rel} GET "${database}" ${i} directory)
    set(file_${rel} ${file})
endforeach()

set(probe ${BUILD_DIR}/include-probe/probe.cpp)
set(failures 0)
set(tried 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 source)
    list(GET parts 1 header)
    list(GET parts 2 expected)
    if(NOT DEFINED command_${source})
        continue()
    endif()
    file(WRITE ${probe} "#include \"${header}\"\n")
    # The source's own command, made to check the probe's syntax and write nothing of the build's.
    separate_arguments(words UNIX_COMMAND "${command_${source}}")
    set(run)
    set(skip_next FALSE)
    foreach(word IN LISTS words)
        if(skip_next)
            set(skip_next FALSE)
        elseif(word MATCHES "^(-o|-MT|-MF|-MQ)$")
            set(skip_next TRUE)
        elseif(word MATCHES "^(-c|-MD|-MMD)$" OR word STREQUAL file_${source} OR word MATCHES "ccache$")
        else()
            list(APPEND run "${word}")
        endif()
    endforeach()
    execute_process(COMMAND ${run} -fsyntax-only ${probe}
        WORKING_DIRECTORY ${directory_${source}}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    math(EXPR tried "${tried} + 1")
    string(REPLACE "." "\\." header_pattern "${header}")
    if(expected STREQUAL "refused")
        if(rc EQUAL 0)
            message("${source} may include \"${header}\", which the folder graph forbids")
            math(EXPR failures "${failures} + 1")
        elseif(NOT out MATCHES "${header_pattern}('|: No such file)")
            message("${source} with \"${header}\" failed for another reason than the missing header:\n${out}")
            math(EXPR failures "${failures} + 1")
        endif()
    elseif(NOT rc EQUAL 0)
        message("${source} cannot include \"${header}\", which the folder graph allows:\n${out}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
file(REMOVE_RECURSE ${BUILD_DIR}/include-probe)

if(tried EQUAL 0)
    message(FATAL_ERROR "no case's source is in ${BUILD_DIR}/compile_commands.json")
endif()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} of ${tried} cases broke the folder graph")
endif()
message("${tried} cases: the build refuses what the folder graph forbids")
