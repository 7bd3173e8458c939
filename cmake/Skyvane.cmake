# A target compiled as one unit where SKYVANE_UNITY is on.
function(skyvane_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${SKYVANE_UNITY} UNITY_BUILD_BATCH_SIZE 0)
endfunction()

# One static library per subsystem, made of every .cpp file of its folder but main.cpp, so that
# a new source file needs no edit here. A folder with no source yet gives an interface library.
# EXCLUDE names files of the folder that belong to another library. Where SKYVANE_UNITY is on
# the library compiles as one unit, as every test program does.
#
# In a sanitized build the libraries are optimised at -O1, the level the sanitizers are made for:
# instrumented code unoptimised runs the compute-bound tests ten times slower. The tests' own
# code stays at -O0, quicker to build, and so does a library marked UNOPTIMISED_WHEN_SANITIZED,
# whose instrumented code takes longer to optimise than its tests win back.
function(skyvane_library name)
  cmake_parse_arguments(ARG "UNOPTIMISED_WHEN_SANITIZED" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE skyvane_options)
    skyvane_unity(${name})
    if(SKYVANE_SANITIZE AND NOT ARG_UNOPTIMISED_WHEN_SANITIZED)
      target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O1>)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest program per test folder, made of every .cpp file in it.
function(skyvane_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_executable(${name} ${srcs})
    skyvane_unity(${name})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} skyvane_options GTest::gtest GTest::gmock
                                          GTest::gtest_main)
    # Parameters by their index, not their printed value: a value with spaces in a test's name
    # breaks the costs CTest records to schedule the next run.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES PROPERTIES TIMEOUT 900)
  endif()
endfunction()
