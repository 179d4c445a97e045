# What the end-to-end folders share: their tools, searched once, and the loop
# that makes one test of each scenario of a script.

# A private X server, the keyboard and the screen dump, Python; for the
# browser tests chromedriver and the system's own Python with Selenium
# (Debian's python3-selenium belongs to it, whatever else is first on the PATH).
find_program(QUEN_XVFB Xvfb)
find_program(QUEN_XDOTOOL xdotool)
find_program(QUEN_XWD xwd)
find_program(QUEN_XSET xset)
find_program(QUEN_CHROMEDRIVER chromedriver)
find_package(Python3 COMPONENTS Interpreter)
find_program(QUEN_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(QUEN_SELENIUM OFF)
if(QUEN_SYSTEM_PYTHON)
    execute_process(COMMAND ${QUEN_SYSTEM_PYTHON} -c "import selenium" RESULT_VARIABLE quen_no_selenium
        OUTPUT_QUIET ERROR_QUIET)
    if(quen_no_selenium EQUAL 0)
        set(QUEN_SELENIUM ON)
    endif()
endif()

# quen_e2e_require(<what is not tested> <variable>...): leaves the folder's
# file, saying so, when one of the variables (tools found, targets built) is
# false. A macro, so that its return() leaves the calling folder.
macro(quen_e2e_require untested)
    set(quen_e2e_missing)
    foreach(quen_e2e_need ${ARGN})
        if(NOT ${quen_e2e_need})
            list(APPEND quen_e2e_missing ${quen_e2e_need})
        endif()
    endforeach()
    if(quen_e2e_missing)
        message(STATUS "${untested} not tested: ${quen_e2e_missing} missing")
        return()
    endif()
endmacro()

# The program and the simulated console, when the screens are built.
if(TARGET quenvarith AND TARGET quenvarith-console-sim)
    set(QUEN_E2E_PROGRAM ON)
else()
    set(QUEN_E2E_PROGRAM OFF)
endif()

# quen_e2e_scenarios(<name> <script> [PYTHON <exe>] [ARTIFACTS <folder>]
#                    [TIMEOUT <s>] [PREFIX <text>] <scenario>...)
# One test <name>.<PREFIX><scenario> per scenario: the script run with the
# scenario, the program, the simulator and its screenshots' folder
# artifacts/<ARTIFACTS> (default <name>) under the build folder.
function(quen_e2e_scenarios name script)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "PYTHON;ARTIFACTS;TIMEOUT;PREFIX" "")
    set(python ${Python3_EXECUTABLE})
    if(arg_PYTHON)
        set(python ${arg_PYTHON})
    endif()
    set(artifacts ${name})
    if(arg_ARTIFACTS)
        set(artifacts ${arg_ARTIFACTS})
    endif()
    set(timeout 240)
    if(arg_TIMEOUT)
        set(timeout ${arg_TIMEOUT})
    endif()
    foreach(scenario ${arg_UNPARSED_ARGUMENTS})
        set(test ${name}.${arg_PREFIX}${scenario})
        add_test(NAME ${test}
            COMMAND ${python} ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${scenario}
                --program $<TARGET_FILE:quenvarith> --sim $<TARGET_FILE:quenvarith-console-sim>
                --artifacts ${CMAKE_BINARY_DIR}/artifacts/${artifacts})
        set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout})
    endforeach()
endfunction()

# Each end-to-end test runs a display server, the program and the simulated
# console in real time. They wait on the clock far more than they compute (a
# run takes about a fifth of a processor on average), but their start-ups and
# screenshots come in bursts: counting each as two processors keeps ctest from
# starting so many at once that their clocks and key presses fall behind.
# Called at the end of each end-to-end folder, where its tests are known.
function(quen_e2e_share_processors)
    get_property(folder_tests DIRECTORY PROPERTY TESTS)
    if(folder_tests)
        set_tests_properties(${folder_tests} PROPERTIES PROCESSORS 2)
    endif()
endfunction()

# quen_e2e_durations(<test> <seconds> [<test> <seconds>]...): how long each
# long test runs on a quiet machine. Without timings of its own (a fresh
# clone, CI) ctest starts the costliest first, so that no long run is left to
# start near the end; once it has timed a run it goes by its own figures.
function(quen_e2e_durations)
    set(pairs ${ARGN})
    while(pairs)
        list(POP_FRONT pairs test seconds)
        if(TEST ${test})
            set_tests_properties(${test} PROPERTIES COST ${seconds})
        endif()
    endwhile()
endfunction()
