# Helpers that give every target of ours the same warnings and layout.
set(ORU_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wsuggest-override)
# Warnings stop the build in the test script and CI; someone building the game with another compiler
# should not be stopped by a warning it adds.
option(ORU_WERROR "Treat warnings as errors" OFF)
if(ORU_WERROR)
  list(APPEND ORU_WARNINGS -Werror)
endif()
# g++ 12 at -O3 reports a -Wrestrict overlap inside libstdc++'s own string code wherever a literal is
# prepended to a temporary string ("a" + std::move(s)), with sizes of exabytes at negative offsets:
# GCC bug 105329. At that optimisation level the check points at the library, not at code of ours, so
# g++'s Release builds leave it out; every other build type keeps it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ORU_WARNINGS $<$<CONFIG:Release>:-Wno-restrict>)
endif()

# oru_library(NAME src...): static library oru_NAME with our warnings, include root at the source tree.
function(oru_library name)
  add_library(oru_${name} STATIC ${ARGN})
  target_compile_options(oru_${name} PRIVATE ${ORU_WARNINGS})
  target_include_directories(oru_${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# oru_test(NAME src... LIBS lib...): one GoogleTest executable registered with CTest, run from the build tree.
function(oru_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${ORU_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  # The environment goes through a launcher: a list in the ENVIRONMENT property of discovered tests is
  # split on its semicolons and only its first entry would arrive.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;ORU_RESOURCES=${CMAKE_SOURCE_DIR}/resources")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
