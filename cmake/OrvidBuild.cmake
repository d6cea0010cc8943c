# Compiler settings shared by every target, and the helpers that add libraries and test programs.

set(ORVID_COMMON_DEFINITIONS UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
		_WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0600 STRICT)

# Faults inside handlers are turned into C++ exceptions; GCC keeps the handlers only with this flag.
set(ORVID_COMMON_OPTIONS -Wall -Wextra -Wno-unused-parameter -fnon-call-exceptions)

function(orvid_target_settings target)
	target_compile_definitions(${target} PRIVATE ${ORVID_COMMON_DEFINITIONS}
			$<$<CONFIG:Debug>:_DEBUG> $<$<NOT:$<CONFIG:Debug>>:NDEBUG>)
	target_compile_options(${target} PRIVATE
			$<$<COMPILE_LANGUAGE:CXX,C>:${ORVID_COMMON_OPTIONS}>)
	target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/lib)
endfunction()

# The release builds are what ships, and what the soak and the benchmarks run: their test programs
# are left out of the build unless asked for (-DORVID_TESTS=ON). The diagnostic builds, which the
# suite runs on, build everything.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
	set(orvid_tests_default ON)
else()
	set(orvid_tests_default OFF)
endif()
option(ORVID_TESTS "Build the test programs with everything else" ${orvid_tests_default})

# orvid_test_program(<target>): a test program, built with everything only where ORVID_TESTS is on.
function(orvid_test_program name)
	if(NOT ORVID_TESTS)
		set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
	endif()
endfunction()

# orvid_library(<name> SOURCES ... [LIBS ...])
function(orvid_library name)
	cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
	add_library(${name} STATIC ${L_SOURCES})
	orvid_target_settings(${name})
	target_link_libraries(${name} PUBLIC ${L_LIBS})
endfunction()

# What the test programs' sources include most: precompiled once for each test program.
set(ORVID_TEST_HEADERS <windows.h> <commctrl.h> <algorithm> <functional> <map> <memory> <string>
		<vector> <cstdio> <cstdlib> <cstring> <cwchar> <gtest/gtest.h>)

# orvid_tests(<name> SOURCES ... LIBS ... [OWN_MAIN] [TIMEOUT <seconds>])
# One test program; every test case in it becomes its own ctest test, run under Wine, with a time
# limit of 120 s unless the program's cases need more.
function(orvid_tests name)
	cmake_parse_arguments(T "OWN_MAIN" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
	if(NOT T_TIMEOUT)
		set(T_TIMEOUT 120)
	endif()
	if(NOT T_SOURCES)
		return()
	endif()
	add_executable(${name} ${T_SOURCES})
	orvid_test_program(${name})
	orvid_target_settings(${name})
	if(T_OWN_MAIN)
		target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest)
	else()
		target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
	endif()
	target_compile_definitions(${name} PRIVATE
			ORVID_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ORVID_BINARY_DIR="${PROJECT_BINARY_DIR}")
	# The test programs' sources all read the same large headers: parsed once per program. Their own
	# code carries line tables only (-g1), which a backtrace needs; the libraries and programs they
	# test keep their whole debugging information.
	target_precompile_headers(${name} PRIVATE
			${ORVID_TEST_HEADERS})
	target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-g1>)
	# A parameterised case keeps the name its suite's name generator gives it: without
	# NO_PRETTY_VALUES the printed parameter would go into the ctest name as well.
	# Every test is part of the run whose artifacts the secret scan reads afterwards.
	gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
			PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS ${name} FIXTURES_REQUIRED OrvidTestRun)
endfunction()

# Test sources of a folder: tests/<Source>Tests.cpp for each of the given sources that has one.
function(orvid_tests_for out)
	set(result)
	foreach(src ${ARGN})
		get_filename_component(base ${src} NAME_WE)
		get_filename_component(dir ${src} DIRECTORY)
		if(dir)
			set(candidate ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tests/${base}Tests.cpp)
		else()
			set(candidate ${CMAKE_CURRENT_SOURCE_DIR}/tests/${base}Tests.cpp)
		endif()
		if(EXISTS ${candidate})
			list(APPEND result ${candidate})
		endif()
	endforeach()
	set(${out} ${result} PARENT_SCOPE)
endfunction()

# A 32-bit program may use up to 4 GB of address space under 64-bit Windows when its image says so;
# a 64-bit program has all of it anyway, and its linker knows no such flag.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
	set(ORVID_LARGE_ADDRESS_AWARE -Wl,--large-address-aware)
else()
	set(ORVID_LARGE_ADDRESS_AWARE)
endif()
