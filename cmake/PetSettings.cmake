# One INTERFACE target carries the language level, warnings and sanitizer flags for every target.
add_library(pet_settings INTERFACE)
target_compile_features(pet_settings INTERFACE cxx_std_20)
target_compile_options(pet_settings INTERFACE -Wall -Wextra)
target_include_directories(pet_settings INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(pet_settings INTERFACE QT_NO_KEYWORDS)

if(PET_SANITIZE STREQUAL "address")
    target_compile_options(pet_settings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(pet_settings INTERFACE -fsanitize=address,undefined)
elseif(PET_SANITIZE STREQUAL "thread")
    target_compile_options(pet_settings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(pet_settings INTERFACE -fsanitize=thread)
elseif(NOT PET_SANITIZE STREQUAL "")
    message(FATAL_ERROR "PET_SANITIZE must be empty, 'address' or 'thread'")
endif()

# Fuzzing: every library gets libFuzzer's coverage instrumentation; the fuzz targets add its driver.
if(PET_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "PET_BUILD_FUZZ needs clang++ (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    # RapidJSON 1.1.0 (Debian 12) adds an offset to its empty stack's null pointer on the first push,
    # which clang's UBSan reports (fixed in later RapidJSON); its headers are left out of the checks.
    target_compile_options(pet_settings INTERFACE -fsanitize=fuzzer-no-link
                           -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/ubsan-ignore.txt)
endif()

# Adds a GoogleTest executable for one folder of tests/; GUI suites get the label "gui" and run one at a
# time, since they share the X server and its pointer. PROGRAM suites are GUI suites that drive the real
# program, whose pets move at random: they get the label "program" instead.
function(pet_add_test name)
    cmake_parse_arguments(ARG "GUI;PROGRAM" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE pet_settings GTest::gtest GTest::gtest_main GTest::gmock ${ARG_LIBS})
    if(ARG_PROGRAM)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS program RUN_SERIAL TRUE)
    elseif(ARG_GUI)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS gui RUN_SERIAL TRUE)
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
    endif()
endfunction()
