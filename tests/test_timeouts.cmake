# Read by ctest after the unit tests are discovered: the tests that need
# more than the common limit. The crash-safety test kills a run before each
# of its file operations and starts the program twice after every kill, some
# hundreds of processes; under the sanitizers it takes about 25 s alone and
# more on a busy machine.
set_tests_properties([=[CrashSafety.KilledBeforeAnyFileOperationTheNextRunGoesOn]=]
                     PROPERTIES TIMEOUT 180)

# Builds and generated databases at the format's limits (32,767 documents,
# 32,768 index blocks): a few seconds each in the plain build, but under the
# sanitizers, with the whole suite running beside them, they can take
# minutes.
set_tests_properties([=[AuditGenerate.SameSeedSameBytesAtTheLimits]=]
                     [=[AuditLimits.TheLastRecordMayBe32767AndNoFurther]=]
                     [=[IndexLimit.BuildAndGenerateRefuseAnIndexTooLargeAndLeaveNothing]=]
                     [=[CorpusExport.BuildOfTheExportGivesTheGeneratedDatabase]=]
                     [=[CorpusExport.TheCommandWritesWhatTheLibraryMakesOfTheCorpus]=]
                     [=[AuditCheck.DumpAndCheckSurviveGarbage]=]
                     [=[ImportBuild.TheCapacityMessageSaysHowManyFitAndNamesFields]=]
                     [=[RunFaultLoop.EachOperationFailingOnce]=]
                     [=[RunFaultLoop.EveryOperationFailingFromTheNthOn]=]
                     [=[SplitBuild.TheRefusalRecommendsOnlyFieldsThatPutLessIntoTheText]=]
                     [=[SplitBuild.AnIndexTooLargeGoesOnInTheNextDatabase]=]
                     [=[DocumentInput.RefusalsChangeNothing]=]
                     [=[CorpusExport.TheGeneratedDatabaseKeepsItsBytes]=]
                     PROPERTIES TIMEOUT 300)

# The kill-point tests of document input and the revision: a kill before
# each file operation, then the revision and the check of every document.
set_tests_properties([=[DocumentInput.AKillAtAnyFileOperationIsCompletedByTheRevision]=]
                     [=[Revision.KilledBeforeAnyFileOperationItIsCompletedByTheNextRun]=]
                     PROPERTIES TIMEOUT 180)
