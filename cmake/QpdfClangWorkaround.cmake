# qpdf 11.3's JSON.hh does not compile with clang in C++20 mode: clang
# instantiates the destructor of std::vector<JSON> inside JSON (still
# incomplete there) where JSON_array's defaulted virtual destructor stands.
# For clang builds (the fuzz targets), a copy of the installed header is made
# in the build tree with those destructors defined after JSON is complete —
# the same inline destructors, so nothing changes for the library's ABI —
# and put ahead of the system headers. Headers without the pattern (newer
# qpdf) are left alone.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  return()
endif()
find_file(_qpdf_json_header qpdf/JSON.hh PATHS ${qpdf_DIR}/../../../../include NO_CACHE)
if(NOT _qpdf_json_header)
  return()
endif()
file(READ ${_qpdf_json_header} _json)
set(_defined "")
foreach(_nested JSON_array JSON_dictionary)
  string(FIND "${_json}" "virtual ~${_nested}() = default;" _at)
  if(_at GREATER -1)
    string(REPLACE "virtual ~${_nested}() = default;" "virtual ~${_nested}();" _json "${_json}")
    string(APPEND _defined "inline JSON::${_nested}::~${_nested}() = default;\n")
  endif()
endforeach()
if(_defined STREQUAL "")
  return()
endif()
string(FIND "${_json}" "#endif" _end REVERSE)
string(SUBSTRING "${_json}" 0 ${_end} _head)
string(SUBSTRING "${_json}" ${_end} -1 _tail)
set(_shim ${CMAKE_BINARY_DIR}/qpdf-clang-shim)
file(WRITE ${_shim}/qpdf/JSON.hh "${_head}${_defined}${_tail}")
include_directories(BEFORE SYSTEM ${_shim})
message(STATUS "qpdf: JSON.hh adjusted for clang in ${_shim}")
