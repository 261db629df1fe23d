# The five analysis modules: thin programs over kx_modules, each reached by
# its module file, a link beside pthkx in the program folder. The ICU engine
# is loaded by them at their first analysis, never linked.
if(TARGET kx_modules)
  set(KX_MODULES frmkx:frmKx.tbc kwkkx:kwkkx.tbc cdekx:cdeKx.TBC alfkx:alfKx.tbc frqkx:FrqKx.tbc)
  foreach(entry ${KX_MODULES})
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 program)
    list(GET parts 1 module_file)
    add_executable(${program} ${program}.cpp)
    target_link_libraries(${program} PRIVATE kx_host kx_modules)
    if(KX_LINK_STATIC_RUNTIME)
      target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
    if(TARGET kxanalysis)
      add_dependencies(${program} kxanalysis)
    endif()
    add_custom_command(TARGET ${program} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_symlink ${program} $<TARGET_FILE_DIR:${program}>/${module_file})
    install(TARGETS ${program} RUNTIME DESTINATION ${KX_PROGRAM_DIR})
    kx_install_link(${program} ${KX_PROGRAM_DIR}/${module_file})
  endforeach()
endif()
