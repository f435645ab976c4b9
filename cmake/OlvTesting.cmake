enable_testing()
include(GoogleTest)
find_package(GTest REQUIRED)

set(OLV_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)

# olv_add_gtest(<name> SOURCES <files...> [LIBS <targets...>] [GUI])
# Every test links the test support (tests/support). A GUI test runs with a QApplication on
# Qt's offscreen platform and may save screenshots.
function(olv_add_gtest name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_GUI)
        target_link_libraries(${name} PRIVATE olv_gui_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
    else()
        target_link_libraries(${name} PRIVATE olv_test_support ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    endif()
    # CMake 3.25's test discovery splits list-valued PROPERTIES, so an ENVIRONMENT list would
    # keep only its first entry; the variables reach the test through `cmake -E env` instead.
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
        ${CMAKE_COMMAND} -E env
            QT_QPA_PLATFORM=offscreen
            OLV_SCREENSHOT_DIR=${OLV_SCREENSHOT_DIR}
            OLV_BINARY_DIR=${CMAKE_BINARY_DIR}
            OLV_SOURCE_DIR=${CMAKE_SOURCE_DIR})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300)
endfunction()
