# Lists the suites of one test program and writes a CTest file that runs each suite in a
# process of its own. Run after the program is linked; reads PROGRAM, LIST_FILE and TIMEOUT.
# A process per suite instead of per test: starting a sanitized test program costs about as
# much as a small suite's tests together. A suite of more than MAX_TESTS_PER_PART tests runs
# in parts of its own ("Suite-1", "Suite-2", ...; `ctest -R Suite` runs them all), which
# CTest runs side by side: the suite's tests are dealt to the parts in turn, as cards are,
# so that neighbouring tests, often alike in cost, go to different parts.
set(MAX_TESTS_PER_PART 16)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 120)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} could not list its tests (${result}):\n${errors}")
endif()

set(content "")
# Writes the CTest entry `name` running the tests of the filter `filter`.
function(add_entry name filter)
    string(APPEND content
        "add_test(\"${name}\" \"${PROGRAM}\" \"--gtest_filter=${filter}\")\n"
        "set_tests_properties(\"${name}\" PROPERTIES TIMEOUT ${TIMEOUT})\n")
    set(content "${content}" PARENT_SCOPE)
endfunction()

# Writes the entries of the suite `suite` with the tests in `tests` (full names).
function(add_suite suite tests)
    list(LENGTH tests count)
    if(count LESS_EQUAL MAX_TESTS_PER_PART)
        add_entry("${suite}" "${suite}.*")
        set(content "${content}" PARENT_SCOPE)
        return()
    endif()
    math(EXPR parts "(${count} + ${MAX_TESTS_PER_PART} - 1) / ${MAX_TESTS_PER_PART}")
    math(EXPR last "${parts} - 1")
    foreach(part RANGE ${last})
        set(filter "")
        foreach(index RANGE ${part} ${count} ${parts})
            if(index LESS count)
                list(GET tests ${index} test)
                list(APPEND filter "${test}")
            endif()
        endforeach()
        string(JOIN ":" filter ${filter})
        math(EXPR number "${part} + 1")
        add_entry("${suite}-${number}" "${filter}")
    endforeach()
    set(content "${content}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(tests "")
foreach(line IN LISTS lines)
    # Suite lines start at the first column and end in a dot ("Suite." or
    # "Instance/Suite.", maybe followed by a type comment); test lines are indented, maybe
    # followed by a parameter comment.
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
        if(NOT suite STREQUAL "")
            add_suite("${suite}" "${tests}")
        endif()
        set(suite "${CMAKE_MATCH_1}")
        set(tests "")
    elseif(line MATCHES "^  ([A-Za-z0-9_/]+)" AND NOT suite STREQUAL "")
        list(APPEND tests "${suite}.${CMAKE_MATCH_1}")
    endif()
endforeach()
if(NOT suite STREQUAL "")
    add_suite("${suite}" "${tests}")
endif()
if(content STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} lists no tests")
endif()
file(WRITE "${LIST_FILE}" "${content}")
