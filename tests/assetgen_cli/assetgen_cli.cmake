# Runs assetgen the ways the build and a developer do and checks what it
# leaves behind. Inputs: ASSETGEN, DECLARED (the build's list of outputs),
# RUN_DIR (the built run folder), WORK (a scratch folder).

# expect("<if() condition>" "message when it does not hold")
function(expect cond what)
  cmake_language(EVAL CODE "if(NOT (${cond}))\n message(FATAL_ERROR [==[${what}]==])\nendif()")
endfunction()

function(run)
  execute_process(COMMAND ${ASSETGEN} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(files_under dir result)
  file(GLOB_RECURSE found RELATIVE ${dir} ${dir}/*)
  list(SORT found)
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# The build declares exactly the files assetgen makes, so a deleted one is
# made again and none is left out.
run(--list)
expect("rc EQUAL 0" "--list failed: ${err}")
string(STRIP "${out}" out)
string(REPLACE "\n" ";" listed "${out}")
expect("NOT \"${listed}\" STREQUAL \"\"" "--list printed nothing")
if(NOT "${listed}" STREQUAL "${DECLARED}")
  set(missing ${listed})
  list(REMOVE_ITEM missing ${DECLARED})
  set(extra ${DECLARED})
  list(REMOVE_ITEM extra ${listed})
  message(FATAL_ERROR "the build's asset list differs from assetgen --list\n"
    "not declared: ${missing}\ndeclared but not made: ${extra}\n(or the order differs)")
endif()

# --only writes that one file, with the bytes a full run writes.
foreach(name Config.cfg Textures/crosshair.bmp model/objet/boul.pcx)
  set(dir ${WORK}/only)
  file(REMOVE_RECURSE ${dir})
  run(--only ${name} ${dir})
  expect("rc EQUAL 0" "--only ${name} failed (${rc}): ${err}")
  files_under(${dir} written)
  expect("\"${written}\" STREQUAL \"${name}\"" "--only ${name} wrote: ${written}")
  if(EXISTS ${RUN_DIR}/${name})
    file(SHA256 ${dir}/${name} mine)
    file(SHA256 ${RUN_DIR}/${name} full)
    expect("mine STREQUAL full" "--only ${name} differs from the full run's file")
  endif()
endforeach()

# An unknown name is an error that lists the valid ones, and writes nothing.
file(REMOVE_RECURSE ${WORK}/unknown)
run(--only Textures/nothing.bmp ${WORK}/unknown)
expect("rc EQUAL 2" "--only with an unknown name returned ${rc}")
expect("err MATCHES \"Textures/nothing.bmp\"" "the error does not name the unknown asset: ${err}")
expect("err MATCHES \"\n  Config.cfg\n\"" "the error does not list the valid names: ${err}")
expect("NOT EXISTS ${WORK}/unknown" "an unknown name still wrote something")

# A folder that cannot be made (a plain file stands in its way) fails the run
# cleanly: an exit code, not a crash, and a message naming the file.
file(WRITE ${WORK}/blocker "not a folder")
foreach(case "Config.cfg;${WORK}/blocker" "model/objet/boul.md2;${WORK}/blocker/run")
  list(GET case 0 name)
  list(GET case 1 out_dir)
  run(--only ${name} ${out_dir})
  expect("rc EQUAL 1" "writing ${name} under ${out_dir} returned ${rc} (1 expected): ${err}")
  expect("err MATCHES \"cannot write ${out_dir}/${name}\"" "the failure does not name the file: ${err}")
endforeach()
# A file that is itself in the way (a folder where the file goes).
file(MAKE_DIRECTORY ${WORK}/taken/Config.cfg)
run(--only Config.cfg ${WORK}/taken)
expect("rc EQUAL 1" "writing over a folder returned ${rc}: ${err}")
expect("err MATCHES \"cannot write ${WORK}/taken/Config.cfg\"" "the failure does not name the file: ${err}")
files_under(${WORK}/taken left)
expect("\"${left}\" STREQUAL \"\"" "a failed write left files behind: ${left}")

# The icons fail the same way.
run(--icons ${WORK}/blocker)
expect("rc EQUAL 1" "icons under a plain file returned ${rc}")
expect("err MATCHES \"cannot write ${WORK}/blocker/hicolor/16x16/apps/korvane.png\"" "icons: ${err}")

# No arguments, or a folder and a stray option: the usage, exit 2.
run()
expect("rc EQUAL 2" "no arguments returned ${rc}")
expect("err MATCHES \"usage\"" "no usage shown: ${err}")
