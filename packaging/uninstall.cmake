# Removes what the last `cmake --install` of this build installed, as install_manifest.txt lists
# it (under the DESTDIR of that install, which MANIFEST.destdir names), and then the folders of
# the program's own ("olvander" somewhere below the install's root, and the library's
# "olvander-plist-dev" and "OlvanderPlist") that are left empty. Shared folders (bin,
# share/applications, lib/pkgconfig, ...) stay even when empty.
#   [DESTDIR=...] cmake -DMANIFEST=BUILD/install_manifest.txt -P uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} does not exist (run cmake --install first).")
endif()
# cpack stages its package with an install of its own into a DESTDIR: the list then names the
# package's paths, /usr/bin/..., which are not this build's to remove.
set(destdir "")
if(EXISTS "${MANIFEST}.destdir")
    file(READ "${MANIFEST}.destdir" destdir)
endif()
if(NOT destdir STREQUAL "$ENV{DESTDIR}")
    message(FATAL_ERROR "Not uninstalling: the last install of this build went to DESTDIR='${destdir}' "
        "(cpack stages its package so), not to DESTDIR='$ENV{DESTDIR}'. Run cmake --install again first, "
        "or uninstall with that DESTDIR.")
endif()
file(STRINGS "${MANIFEST}" listed)
set(files)
foreach(file IN LISTS listed)
    list(APPEND files "${destdir}${file}")
endforeach()
if(NOT files)
    message(STATUS "Nothing to uninstall: ${MANIFEST} lists no file.")
    return()
endif()

# The install's root: the folder every listed file lies in.
list(GET files 0 root)
get_filename_component(root "${root}" DIRECTORY)
foreach(file IN LISTS files)
    string(FIND "${file}" "${root}/" at)
    while(NOT at EQUAL 0)
        get_filename_component(root "${root}" DIRECTORY)
        string(FIND "${file}" "${root}/" at)
    endwhile()
endforeach()
string(LENGTH "${root}/" root_length)

set(folders)
foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}" OR EXISTS "${file}")
        message(STATUS "Uninstalling: ${file}")
        file(REMOVE "${file}")
        if(IS_SYMLINK "${file}" OR EXISTS "${file}")
            message(FATAL_ERROR "Could not remove ${file}")
        endif()
    else()
        message(STATUS "Already gone: ${file}")
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    list(APPEND folders "${folder}")
endforeach()

# Deepest first, so that a folder emptied by its subfolders' removal goes too.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    while(IS_DIRECTORY "${folder}")
        string(SUBSTRING "${folder}" ${root_length} -1 below_root)
        if(NOT below_root MATCHES "(^|/)(olvander|olvander-plist-dev|OlvanderPlist)(/|$)")
            break()
        endif()
        # rmdir removes nothing but an empty folder, and says nothing when the folder still holds
        # something of another's.
        execute_process(COMMAND rmdir "${folder}" RESULT_VARIABLE kept ERROR_QUIET)
        if(kept)
            break()
        endif()
        message(STATUS "Removed the empty folder: ${folder}")
        get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
endforeach()
