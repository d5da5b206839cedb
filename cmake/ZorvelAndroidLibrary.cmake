# The game as the shared library "zorvel" (libzorvel.so) that the Android activity loads: JNI_OnLoad,
# SDL_main (which SDL's Android backend calls) and the activity's native methods, with the whole game
# and engine inside. Built on Linux too, where a test checks what it exports and the JVM tests load it.
add_library(zorvel_library SHARED
  ${PROJECT_SOURCE_DIR}/proj.android/jni/TestingAD.cpp
  ${PROJECT_SOURCE_DIR}/proj.android/jni/SdlMain.cpp)
set_target_properties(zorvel_library PROPERTIES OUTPUT_NAME zorvel)
target_link_libraries(zorvel_library PRIVATE zorvel_runner zorvel_game)
# Every object of these, referenced or not: the Java side reaches the game only through exported
# functions, and the tests call the game's functions in this very library.
set(zorvel_library_whole zorvel_game engine_core engine_java)
set(whole_files)
foreach(archive ${zorvel_library_whole})
  list(APPEND whole_files "$<TARGET_FILE:${archive}>")
endforeach()
target_link_options(zorvel_library PRIVATE "LINKER:--whole-archive" ${whole_files} "LINKER:--no-whole-archive")
# clang leaves its sanitizer runtime out of shared libraries (the program that loads one brings it), so
# there the sanitizers' symbols are undefined by design.
if(NOT (ZORVEL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
  target_link_options(zorvel_library PRIVATE "LINKER:--no-undefined")
endif()
add_dependencies(zorvel_library ${zorvel_library_whole})
