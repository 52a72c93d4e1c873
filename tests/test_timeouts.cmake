# Read by ctest after the unit tests are discovered: the tests that need
# more than the common limit. The crash-safety test kills a run before each
# of its file operations and starts the program twice after every kill, some
# hundreds of processes; under the sanitizers it takes about 25 s alone and
# more on a busy machine.
set_tests_properties([=[CrashSafety.KilledBeforeAnyFileOperationTheNextRunGoesOn]=]
                     PROPERTIES TIMEOUT 180)
