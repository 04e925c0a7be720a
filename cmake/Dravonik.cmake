# Shared build helpers. Every library and test folder globs its own sources, so a
# new file needs no edit here; re-run cmake (CONFIGURE_DEPENDS does it on build).

# Every warning -Wall and -Wextra give is an error in the project's own code
# (src/, tests/, bench/, tools/), so a new one fails the build and CI;
# -DDRAVONIK_WERROR=OFF keeps them warnings while one is being mended. Off:
# -Wmissing-field-initializers, which flags a designated initialiser that
# leaves members to their default member initialisers, the way records are
# built here (core::Posting{.amount = ...}, SaveOutcome{.refusal = ...}).
option(DRAVONIK_WERROR "Treat the project's compiler warnings as errors" ON)
set(DRAVONIK_WARNINGS -Wall -Wextra -Winvalid-pch -Wno-missing-field-initializers)
if(DRAVONIK_WERROR)
  list(APPEND DRAVONIK_WARNINGS -Werror)
endif()
# The tests' unity batches include each test file into one unit, so GCC takes a
# fixture in a test file's anonymous namespace for a type of a header and warns
# that a test derived from it has internal linkage; inside one unit that is safe.
set(DRAVONIK_TEST_WARNINGS -Wno-subobject-linkage)

# Build time on a small machine: every library and test folder compiles as a
# few unity units (its .cpp files batched into one translation unit each), and
# without debug information unless asked for (-DDRAVONIK_DEBUG_INFO=ON). Files
# of one folder therefore share a unit: helpers in anonymous namespaces need
# names of their own. A file that cannot share one sets SKIP_UNITY_BUILD_INCLUSION.
# Up to 32 files a unit: a test folder is mostly one unit, the window library
# seven. Each unit pays a fixed cost before its first line (the precompiled
# header mapped and its pending templates instantiated: about 2 s on these
# machines, most of it the kernel handing out fresh pages), which with
# batches of 8 was close to a third of the tests' compile time.
option(DRAVONIK_UNITY "Compile each library and test folder in unity batches" ON)
option(DRAVONIK_DEBUG_INFO "Compile with debug information" OFF)
set(DRAVONIK_UNITY_BATCH 32 CACHE STRING "Source files per unity unit")
if(NOT DRAVONIK_DEBUG_INFO)
  add_compile_options(-g0)
endif()
# The optimisation of the project's code, given after the build type's (the
# last -O wins): empty keeps the build type's -O2. `./run test` builds its
# folder with -Og: the tests spend their time in Qt, SQLite and the disk (the
# executable's own code was under 2 % of a window test's samples), while the
# optimiser took a quarter of the libraries' and benchmarks' compile time.
# The program and the benchmarks that `./run` and `./run bench` build keep
# -O2 in a folder of their own. The test sources' own level
# (DRAVONIK_TEST_OPTIMIZE) comes later still and wins for them.
set(DRAVONIK_OPTIMIZE "" CACHE STRING "Optimisation of the project's code (e.g. -Og); empty: the build type's")
if(DRAVONIK_OPTIMIZE)
  add_compile_options(${DRAVONIK_OPTIMIZE})
endif()

function(dravonik_unity target)
  if(DRAVONIK_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${DRAVONIK_UNITY_BATCH})
  endif()
endfunction()
set(DRAVONIK_PCH_HEADERS
  <QtCore/QString> <QtCore/QVariant> <QtCore/QDate> <QtCore/QDateTime> <QtCore/QList>
  <QtCore/QHash> <QtCore/QMap> <QtCore/QStringList> <QtCore/QObject> <QtCore/QFile>
  <QtCore/QDir> <QtWidgets/QWidget> <functional> <memory> <optional> <vector> <string>)

# Two precompiled headers serve every target (one for the libraries, one with
# GoogleTest for the tests): compiling one per target would cost minutes on a
# small machine. Targets reuse them with REUSE_FROM; their flags agree.
function(dravonik_pch_targets)
  foreach(kind lib test)
    set(stub "${CMAKE_BINARY_DIR}/dravonik_pch_${kind}.cpp")
    file(WRITE "${stub}" "// precompiled header carrier\n")
    add_library(dravonik_pch_${kind} STATIC "${stub}")
    target_link_libraries(dravonik_pch_${kind} PUBLIC Qt6::Widgets)
    target_compile_definitions(dravonik_pch_${kind} PUBLIC
      DRAVONIK_VERSION="${PROJECT_VERSION}" DRAVONIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endforeach()
  target_precompile_headers(dravonik_pch_lib PRIVATE ${DRAVONIK_PCH_HEADERS})
  target_link_libraries(dravonik_pch_test PUBLIC GTest::gtest)
  target_compile_options(dravonik_pch_test PRIVATE ${DRAVONIK_TEST_OPTIMIZE})
  target_precompile_headers(dravonik_pch_test PRIVATE ${DRAVONIK_PCH_HEADERS} <gtest/gtest.h>)
endfunction()

# The test executables' own sources compile unoptimised: they are calls into
# the libraries (compiled as the program is) and GoogleTest's macros, which
# take the optimiser twice as long as -O0 and gain the run nothing measurable.
# Their precompiled header is made with the same option, or GCC refuses it.
set(DRAVONIK_TEST_OPTIMIZE -O0 CACHE STRING "Optimisation of the test executables' own sources")

# dravonik_library(NAME DIRS dir... LINK lib...)
function(dravonik_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINK" ${ARGN})
  set(srcs)
  foreach(d IN LISTS ARG_DIRS)
    file(GLOB s CONFIGURE_DEPENDS "${d}/*.cpp" "${d}/*.h")
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    # A layer that has no sources yet still links; give it an empty unit.
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${stub}" "// empty library\n")
    list(APPEND srcs "${stub}")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_compile_options(${name} PRIVATE ${DRAVONIK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  target_compile_definitions(${name} PUBLIC
    DRAVONIK_VERSION="${PROJECT_VERSION}"
    DRAVONIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The shared header includes QtWidgets, so every library sees its headers.
  target_link_libraries(${name} PRIVATE Qt6::Widgets)
  target_precompile_headers(${name} REUSE_FROM dravonik_pch_lib)
  dravonik_unity(${name})
endfunction()

set(DRAVONIK_ORDINARY_SHARDS 4 CACHE STRING "Processes each test executable's ordinary run is split into")

# dravonik_test(NAME DIR dir LINK lib...): one GoogleTest executable per folder.
# Platform tests link only their layer (and test_main); the rest add test_support.
function(dravonik_test name)
  cmake_parse_arguments(ARG "" "DIR" "LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp" "${ARG_DIR}/*.h")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${DRAVONIK_WARNINGS} ${DRAVONIK_TEST_WARNINGS} ${DRAVONIK_TEST_OPTIMIZE})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} test_main GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM dravonik_pch_test)
  dravonik_unity(${name})
  # The ordinary run: the executable in a few shards, each a process of its
  # own (a process per test spent about a seventh of the tests' CPU starting up).
  # Every shard sets up the executable's calendar runs (tests/CMakeLists.txt),
  # which run the tests the ordinary run found reading the clock.
  string(REGEX REPLACE "^test_" "" short "${name}")
  math(EXPR last "${DRAVONIK_ORDINARY_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME Ordinary.${short}.${shard} COMMAND ${name})
    set_tests_properties(Ordinary.${short}.${shard} PROPERTIES
      FIXTURES_SETUP ordinary_${name}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;GTEST_TOTAL_SHARDS=${DRAVONIK_ORDINARY_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# dravonik_automoc_where_needed(dir...): AUTOMOC on for each target of these
# folders (relative to the top) one of whose sources, or the header beside a
# source, declares a Q_OBJECT, Q_GADGET or Q_NAMESPACE; off for the rest.
# Called once at the end of the top CMakeLists.txt, after every target is made.
function(dravonik_automoc_where_needed)
  foreach(dir IN LISTS ARGN)
    set(full "${CMAKE_SOURCE_DIR}/${dir}")
    if(NOT IS_DIRECTORY "${full}")
      continue()
    endif()
    get_property(targets DIRECTORY "${full}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY")
        continue()
      endif()
      get_target_property(srcs ${target} SOURCES)
      get_target_property(srcdir ${target} SOURCE_DIR)
      set(needed OFF)
      foreach(src IN LISTS srcs)
        if(NOT IS_ABSOLUTE "${src}")
          set(src "${srcdir}/${src}")
        endif()
        string(REGEX REPLACE "\\.(cpp|cxx|cc)$" ".h" header "${src}")
        foreach(f "${src}" "${header}")
          if(EXISTS "${f}" AND NOT IS_DIRECTORY "${f}")
            file(STRINGS "${f}" hits REGEX "Q_(OBJECT|GADGET|NAMESPACE)")
            if(hits)
              set(needed ON)
              break()
            endif()
          endif()
        endforeach()
        if(needed)
          break()
        endif()
      endforeach()
      set_target_properties(${target} PROPERTIES AUTOMOC ${needed})
    endforeach()
  endforeach()
endfunction()

# The linker: lld where the machine has it, else gold, else the default
# (-DDRAVONIK_LINKER=bfd|gold|lld|default to choose). Every test and benchmark
# executable links the whole program statically; the default linker took
# several seconds for each of the seventy.
set(DRAVONIK_LINKER "auto" CACHE STRING "Linker: auto, lld, gold, bfd or default")
function(dravonik_fast_linker)
  include(CheckLinkerFlag)
  set(choices ${DRAVONIK_LINKER})
  if(DRAVONIK_LINKER STREQUAL "auto")
    set(choices lld gold)
  elseif(DRAVONIK_LINKER STREQUAL "default")
    return()
  endif()
  foreach(ld IN LISTS choices)
    check_linker_flag(CXX "-fuse-ld=${ld}" DRAVONIK_LINKER_${ld})
    if(DRAVONIK_LINKER_${ld})
      add_link_options("-fuse-ld=${ld}")
      message(STATUS "Linking with ${ld}")
      return()
    endif()
  endforeach()
  if(NOT DRAVONIK_LINKER STREQUAL "auto")
    message(FATAL_ERROR "DRAVONIK_LINKER=${DRAVONIK_LINKER}: the compiler cannot link with it")
  endif()
endfunction()
