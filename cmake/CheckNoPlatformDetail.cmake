# Fails when a file of the program's code (under SOURCE_DIR's app/, filelist/, windows/) includes a
# header of platform/detail/: those are for platform code.
file(GLOB_RECURSE files ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/filelist/*.h
  ${SOURCE_DIR}/filelist/*.cpp ${SOURCE_DIR}/windows/*.h ${SOURCE_DIR}/windows/*.cpp)
set(found "")
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]platform/detail/")
  if(lines)
    string(APPEND found "\n  ${file}: ${lines}")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "The program's code includes platform-only headers:${found}")
endif()
