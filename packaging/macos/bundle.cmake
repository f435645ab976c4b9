# The macOS application bundle (included from packaging/CMakeLists.txt on Apple only; it cannot
# be built on the project's Linux machines). The program finds its pictures and translations
# in Contents/Resources (platform/folders_macos.cpp); the build's Resources folder is copied
# there after each link. The tools stay plain executables beside the bundle.
set_target_properties(olvander PROPERTIES
    MACOSX_BUNDLE TRUE
    MACOSX_BUNDLE_INFO_PLIST ${CMAKE_CURRENT_LIST_DIR}/Info.plist.in
    MACOSX_BUNDLE_GUI_IDENTIFIER ${OLV_APP_ID}
    MACOSX_BUNDLE_BUNDLE_NAME "32- or 64-bit Kernel Olvander"
    MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
    MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION})
add_custom_command(TARGET olvander POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/Resources
        $<TARGET_BUNDLE_CONTENT_DIR:olvander>/Resources
    VERBATIM)
install(TARGETS olvander BUNDLE DESTINATION .)
