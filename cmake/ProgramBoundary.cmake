# The program's code (app/, filelist/, windows/) sees the platform only through headers that reach
# no Qt header and no platform/detail/ header. Each program header is compiled alone, without Qt's
# include paths, so a Qt header becoming reachable from one fails the build; a program file that
# names platform/detail/ fails it too.
file(GLOB PROGRAM_HEADERS CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} app/*.h filelist/*.h windows/*.h)
set(HEADER_CHECK_DIR ${CMAKE_BINARY_DIR}/program-headers-alone)
set(HEADER_CHECK_SOURCES)
foreach(header ${PROGRAM_HEADERS})
  string(MAKE_C_IDENTIFIER ${header} name)
  set(source ${HEADER_CHECK_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
  list(APPEND HEADER_CHECK_SOURCES ${source})
endforeach()
add_library(program-headers-alone OBJECT ${HEADER_CHECK_SOURCES})
target_include_directories(program-headers-alone PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(program-headers-alone PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

file(GLOB_RECURSE PROGRAM_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/* ${CMAKE_SOURCE_DIR}/filelist/*
  ${CMAKE_SOURCE_DIR}/windows/*)
list(FILTER PROGRAM_FILES INCLUDE REGEX "\\.(h|cpp)$")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/program-boundary.stamp
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/CheckNoPlatformDetail.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/program-boundary.stamp
  DEPENDS ${PROGRAM_FILES} ${CMAKE_SOURCE_DIR}/cmake/CheckNoPlatformDetail.cmake
  COMMENT "Checking that the program's code names no platform/detail/ header")
add_custom_target(program-boundary ALL DEPENDS ${CMAKE_BINARY_DIR}/program-boundary.stamp program-headers-alone)
