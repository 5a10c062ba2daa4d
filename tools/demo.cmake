# The demo home (scripts/run.sh with no arguments): qvr_demo_home makes it, qvr_demo_standin is
# the stand-in emulator with a window of its own that it configures. The ROM images are made
# with the tests' image builder.
file(GLOB QVR_DEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/demo/demo_*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo/cartridge_title.cpp)
list(FILTER QVR_DEMO_SOURCES EXCLUDE REGEX "_main\\.cpp$")
add_library(qvr_demo STATIC ${QVR_DEMO_SOURCES}
  ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/rom_image_builder.cpp)
target_include_directories(qvr_demo PUBLIC ${CMAKE_CURRENT_LIST_DIR}
  PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_link_libraries(qvr_demo PUBLIC qvr_core)

# The parts drawn by the user interface: the stand-in's window and the first-run skin's colours.
if(QVR_BUILD_UI)
  add_library(qvr_demo_window STATIC ${CMAKE_CURRENT_LIST_DIR}/demo/standin_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/demo/standin_window.h ${CMAKE_CURRENT_LIST_DIR}/demo/skin_colours.cpp)
  target_link_libraries(qvr_demo_window PUBLIC qvr_demo qvr_standin qvr_ui)
  add_executable(qvr_demo_home ${CMAKE_CURRENT_LIST_DIR}/demo/demo_home_main.cpp)
  target_link_libraries(qvr_demo_home PRIVATE qvr_demo_window)
  add_executable(qvr_demo_standin ${CMAKE_CURRENT_LIST_DIR}/demo/standin_window_main.cpp)
  target_link_libraries(qvr_demo_standin PRIVATE qvr_demo_window)
  add_dependencies(qvr_demo_home qvr_demo_standin)
endif()

if(QVR_BUILD_TESTS)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/demo/*.cpp)
  if(NOT QVR_BUILD_UI)
    list(FILTER sources EXCLUDE REGEX "window")
  endif()
  add_executable(test_demo ${sources})
  target_link_libraries(test_demo PRIVATE qvr_demo qvr_test_support GTest::gtest_main)
  target_compile_definitions(test_demo PRIVATE QVRTOOL_PATH="$<TARGET_FILE:qvrtool>")
  add_dependencies(test_demo qvrtool)
  if(QVR_BUILD_UI)
    target_link_libraries(test_demo PRIVATE qvr_demo_window Qt6::Test)
  endif()
  set(labels core)
  if(QVR_BUILD_UI)
    set(labels ui)
  endif()
  gtest_discover_tests(test_demo DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 LABELS ${labels})
endif()
