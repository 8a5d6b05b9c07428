# Every folder builds from the .cpp files it holds. Platform files are named
# *_posix.cpp and *_win32.cpp; the build takes the ones of its target, so no
# game or kit code needs to know which platform it is on.
function(tx_sources out dir)
  file(GLOB all CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(WIN32)
    list(FILTER all EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER all EXCLUDE REGEX "_win32\\.cpp$")
  endif()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# A static library made of one folder, or an interface stub while it is empty.
function(tx_library name)
  tx_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()
