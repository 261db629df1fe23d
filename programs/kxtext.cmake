# kxtext, the analyses from the shell. It links the ICU engine directly,
# found beside it in the program folder (RUNPATH $ORIGIN), and runs on the
# shared C++ runtime the engine needs.
if(TARGET kxanalysis AND TARGET kx_analysis)
  kx_library(kx_kxtext kxtext kx_analysis)
  add_executable(kxtext kxtext.cpp)
  target_link_libraries(kxtext PRIVATE kx_kxtext kx_files kxanalysis)
  set_target_properties(kxtext PROPERTIES INSTALL_RPATH "\$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
  target_link_options(kxtext PRIVATE -Wl,--enable-new-dtags)
  install(TARGETS kxtext RUNTIME DESTINATION ${KX_PROGRAM_DIR})
  kx_install_link(../${KX_PROGRAM_DIR}/kxtext ${CMAKE_INSTALL_BINDIR}/kxtext)
endif()
