# Run after a test executable is linked (cmake -P, from vomo_test_folder in Tests.cmake): counts the tests the
# executable holds and writes the CTest file that runs them in shards, one CTest test per shard of at most
# PER_SHARD tests. GoogleTest deals the tests out itself (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX: the n-th
# test to shard n modulo the count), so every test runs in exactly one shard whatever the file says, a
# suite added later among them; the count only sets how many there are.
#
# In: EXE (the executable), NAME (its target's name, the CTest tests' prefix), OUT (the file to write),
# WORKDIR (where the tests run), TIMEOUT (each test's bound, in seconds), PER_SHARD.

foreach(_var EXE NAME OUT WORKDIR TIMEOUT PER_SHARD)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "TestShards.cmake: ${_var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${EXE}" --gtest_list_tests
  OUTPUT_VARIABLE _listing ERROR_VARIABLE _errors RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "${NAME} --gtest_list_tests failed (${_status}):\n${_errors}")
endif()

# A suite's line starts at the margin ("Suite."), each of its tests' lines is indented by two spaces
# ("  Name", "  Name/0  # GetParam() = ...").
string(REGEX MATCHALL "\n  [A-Za-z0-9_/]+" _tests "\n${_listing}")
list(LENGTH _tests _count)
if(_count EQUAL 0)
  message(FATAL_ERROR "${NAME} lists no test:\n${_listing}")
endif()
math(EXPR _shards "(${_count} + ${PER_SHARD} - 1) / ${PER_SHARD}")

set(_content "# Written by cmake/TestShards.cmake after ${NAME} was linked: ${_count} tests.\n")
foreach(_index RANGE 1 ${_shards})
  math(EXPR _gtest_index "${_index} - 1")
  set(_test "${NAME}.shard${_index}of${_shards}")
  # A shard that runs no test (the file written for more tests than the executable now has) would pass
  # in GoogleTest; here it fails.
  string(APPEND _content
    "add_test([==[${_test}]==] [==[${EXE}]==])\n"
    "set_tests_properties([==[${_test}]==] PROPERTIES TIMEOUT ${TIMEOUT}"
    " ENVIRONMENT [==[VOMO_TEST=1;GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_gtest_index}]==]"
    " WORKING_DIRECTORY [==[${WORKDIR}]==] FAIL_REGULAR_EXPRESSION [==[Running 0 tests from]==])\n")
endforeach()
file(WRITE "${OUT}" "${_content}")
