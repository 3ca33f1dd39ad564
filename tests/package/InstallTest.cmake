# Installs a build tree into a fresh prefix, then builds the consumer program
# against it twice (through find_package and through pkg-config) and runs
# both on one JPEG file. Run by CTest:
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DIMAGE=...
#         -DEXPECTED_SIZE=WxH -DCXX=... [-DSANITIZE_FLAGS=...] -P InstallTest.cmake

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The consumer as a CMake project. Sanitized libraries need the sanitizer
# runtime in the program as well.
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/cmake-build -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
    "-DCMAKE_CXX_FLAGS=${SANITIZE_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build)
run(${WORK_DIR}/cmake-build/consumer ${IMAGE})
set(from_package "${last_output}")

# The same program compiled with what pkg-config says.
find_program(PKG_CONFIG pkg-config REQUIRED)
file(GLOB pc_file ${prefix}/*/pkgconfig/quilloncore.pc ${prefix}/*/*/pkgconfig/quilloncore.pc)
if(NOT pc_file)
  message(FATAL_ERROR "quilloncore.pc was not installed under ${prefix}")
endif()
get_filename_component(pc_dir ${pc_file} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
run(${PKG_CONFIG} --cflags --libs quilloncore)
string(STRIP "${last_output}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(sanitize UNIX_COMMAND "${SANITIZE_FLAGS}")
get_filename_component(libdir ${pc_dir} DIRECTORY)
run(${CXX} -std=c++20 ${sanitize} ${CONSUMER_DIR}/main.cpp -o ${WORK_DIR}/consumer-pc ${pc_flags}
    -Wl,-rpath,${libdir})
run(${WORK_DIR}/consumer-pc ${IMAGE})
set(from_pkg_config "${last_output}")

if(NOT from_package MATCHES "^${EXPECTED_SIZE} [0-9]+\n$")
  message(FATAL_ERROR "the consumer read '${from_package}', expected ${EXPECTED_SIZE}")
endif()
if(NOT from_package STREQUAL from_pkg_config)
  message(FATAL_ERROR "the two builds differ: '${from_package}' and '${from_pkg_config}'")
endif()
message(STATUS "consumer: ${from_package}")
