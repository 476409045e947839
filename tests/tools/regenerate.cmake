# Runs the asset generator into OUT and fails unless checkassets finds that it reproduces every committed
# file under ASSETS/{character,ui,sounds,icons}, and makes no file that is not committed.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${GENERATOR} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "assetgen failed (${rc})")
endif()
execute_process(COMMAND ${CHECKER} --regenerated ${OUT} ${ASSETS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the generator no longer makes the committed assets")
endif()
