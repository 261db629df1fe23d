# kx_library(NAME DIR [DEPS...]): a static library of every .cpp in DIR.
function(kx_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# kx_test(NAME DIR [DEPS...]): one GoogleTest binary of every .cpp in tests/DIR.
function(kx_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  foreach(dep ${ARGN})
    if(NOT TARGET ${dep})
      return()
    endif()
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE kx_test_support ${ARGN} GTest::gtest_main GTest::gmock)
  # A hung test fails on its own instead of holding up the whole run. Cases of
  # a table are named by their index or their name generator, never by a dump
  # of the case's bytes, which changes from build to build.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 30
                       NO_PRETTY_VALUES PROPERTIES TIMEOUT 60)
endfunction()

# kx_install_link(TARGET LINK): installs LINK (relative to the prefix) as a
# symbolic link whose content is TARGET, as given (relative stays relative).
function(kx_install_link target link)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link}\")
    get_filename_component(dir \"\${link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${dir}\")
    message(STATUS \"Installing: \${link} -> ${target}\")
    file(CREATE_LINK \"${target}\" \"\${link}\" SYMBOLIC)")
endfunction()
