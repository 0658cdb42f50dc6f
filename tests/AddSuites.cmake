# Lists the suites of one test program and writes a CTest file that runs each suite in a
# process of its own. Run after the program is linked; reads PROGRAM, LIST_FILE and TIMEOUT.
# A process per suite instead of per test: starting a sanitized test program costs about as
# much as a small suite's tests together.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 120)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} could not list its tests (${result}):\n${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
    # Suite lines start at the first column and end in a dot ("Suite." or
    # "Instance/Suite.", maybe followed by a type comment); test lines are indented.
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
        set(suite "${CMAKE_MATCH_1}")
        string(APPEND content
            "add_test(\"${suite}\" \"${PROGRAM}\" \"--gtest_filter=${suite}.*\")\n"
            "set_tests_properties(\"${suite}\" PROPERTIES TIMEOUT ${TIMEOUT})\n")
    endif()
endforeach()
if(content STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} lists no tests")
endif()
file(WRITE "${LIST_FILE}" "${content}")
