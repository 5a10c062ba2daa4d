# Stand-in emulators for tests and demonstrations, all below ${CMAKE_BINARY_DIR}/standin:
#   standin_emulator     the native stand-in (tools/standin_emulator.cpp)
#   dos/ZSNES.EXE        a script that runs it as the emulator's DOS build
#   win/ZSNESW.EXE       a script that runs it as the Windows build (the stub text at byte 78)
#   wine/ZSNESW.EXE      a real Windows program, when the MinGW-w64 compiler is installed
#   dosbox/ZSNES.EXE     a real DOS program, when nasm is installed
# Test programs find the folder through the compile definition QVR_STANDIN_DIR. The native
# stand-in's actions live in the library qvr_standin (tools/standin/), which another front, an
# interactive window for example, can link and drive.
set(QVR_STANDIN_DIR ${CMAKE_BINARY_DIR}/standin)

file(GLOB QVR_STANDIN_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/standin/*.cpp)
add_library(qvr_standin STATIC ${QVR_STANDIN_SOURCES})
target_include_directories(qvr_standin PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qvr_standin PUBLIC qvr_core)
target_link_libraries(standin_emulator PRIVATE qvr_standin)
set_target_properties(standin_emulator PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QVR_STANDIN_DIR})
set(QVR_STANDIN_TARGETS standin_emulator)

# A script named like the emulator that runs the native stand-in with the arguments unchanged.
# QVR tells the builds apart by the text at byte 78 of the executable, so the second line is
# padded to put `stub_text` there.
function(qvr_standin_script output build stub_text)
  set(head "#!/bin/sh\n#")
  string(LENGTH "${head}" used)
  math(EXPR padding_length "78 - ${used}")
  string(REPEAT " " ${padding_length} padding)
  string(REPLACE "'" "'\\''" native "${QVR_STANDIN_DIR}/standin_emulator")
  file(WRITE ${output}
    "${head}${padding}${stub_text}\n"
    "# Stand-in for the emulator's ${build} build.\n"
    "QVR_STANDIN_BUILD=${build}\n"
    "export QVR_STANDIN_BUILD\n"
    "exec '${native}' \"$@\"\n")
  file(CHMOD ${output} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

qvr_standin_script(${QVR_STANDIN_DIR}/dos/ZSNES.EXE dos "DOS program stand-in")
qvr_standin_script(${QVR_STANDIN_DIR}/win/ZSNESW.EXE windows
  "This program cannot be run in DOS mode")

# The real Windows program, run under Wine.
find_program(QVR_MINGW_CC x86_64-w64-mingw32-gcc)
if(QVR_MINGW_CC)
  set(source ${CMAKE_CURRENT_LIST_DIR}/standin_win/standin_win.c)
  set(output ${QVR_STANDIN_DIR}/wine/ZSNESW.EXE)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QVR_STANDIN_DIR}/wine
    COMMAND ${QVR_MINGW_CC} -std=c11 -municode -O2 -s -Wall -Wextra -o ${output} ${source}
      -lshell32
    DEPENDS ${source}
    COMMENT "Building the Windows stand-in emulator"
    VERBATIM)
  add_custom_target(standin_wine ALL DEPENDS ${output})
  list(APPEND QVR_STANDIN_TARGETS standin_wine)
else()
  message(STATUS "x86_64-w64-mingw32-gcc not found: no Windows stand-in emulator")
endif()

# The real DOS program, run under DOSBox.
find_program(QVR_NASM nasm)
if(QVR_NASM)
  set(source ${CMAKE_CURRENT_LIST_DIR}/standin_dos/standin_dos.asm)
  set(output ${QVR_STANDIN_DIR}/dosbox/ZSNES.EXE)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QVR_STANDIN_DIR}/dosbox
    COMMAND ${QVR_NASM} -f bin -o ${output} ${source}
    DEPENDS ${source}
    COMMENT "Assembling the DOS stand-in emulator"
    VERBATIM)
  add_custom_target(standin_dos ALL DEPENDS ${output})
  list(APPEND QVR_STANDIN_TARGETS standin_dos)
else()
  message(STATUS "nasm not found: no DOS stand-in emulator")
endif()

if(TARGET qvr_test_support)
  target_compile_definitions(qvr_test_support PUBLIC QVR_STANDIN_DIR="${QVR_STANDIN_DIR}")
  add_dependencies(qvr_test_support ${QVR_STANDIN_TARGETS})
endif()
