# What `cmake --install` gives C++ users of the libraries: each library's
# public header (with the headers it includes), its archive, the CMake
# package `fieldplot` with one namespaced target per library
# (fieldplot::peltalib, ...) and one pkg-config file per library. Every name
# follows one rule: target fieldplot::<name>, archive libfieldplot-<name>.a,
# pkg-config module fieldplot-<name>.
include(CMakePackageConfigHelpers)

set(FIELDPLOT_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/fieldplot)
set(FIELDPLOT_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/fieldplot)
set(FIELDPLOT_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# fieldplot_install_library(<target> "<description>" HEADERS <paths under src/>)
# Installs the library's archive and its public headers, and records it for
# the CMake package and the pkg-config files.
function(fieldplot_install_library target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "HEADERS")
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME fieldplot-${target}
    FIELDPLOT_DESCRIPTION "${description}")
  install(TARGETS ${target} EXPORT fieldplot-targets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  foreach(header IN LISTS arg_HEADERS)
    get_filename_component(dir ${header} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/src/${header}
            DESTINATION ${FIELDPLOT_INSTALL_INCLUDEDIR}/${dir})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY FIELDPLOT_INSTALLED_LIBRARIES ${target})
endfunction()

# fieldplot_external_dependency(<target> <prefix> <pkg-config module>)
# A library's dependency on an external package found beforehand with
# pkg_check_modules(<prefix> IMPORTED_TARGET <module>): links it, and has the
# installed CMake package find it again and the library's pkg-config file
# require it.
function(fieldplot_external_dependency target prefix module)
  target_link_libraries(${target} PRIVATE PkgConfig::${prefix})
  set_property(TARGET ${target} APPEND PROPERTY FIELDPLOT_PC_REQUIRES ${module})
  set_property(GLOBAL APPEND PROPERTY FIELDPLOT_EXTERNALS "${prefix}:${module}")
endfunction()

# Writes the CMake package and the pkg-config files; called once, after
# every library and dependency is declared.
function(fieldplot_install_package)
  get_property(libraries GLOBAL PROPERTY FIELDPLOT_INSTALLED_LIBRARIES)
  get_property(externals GLOBAL PROPERTY FIELDPLOT_EXTERNALS)
  if(externals)
    list(REMOVE_DUPLICATES externals)
  endif()

  install(EXPORT fieldplot-targets NAMESPACE fieldplot::
          DESTINATION ${FIELDPLOT_INSTALL_CMAKEDIR})
  set(FIELDPLOT_LIBRARIES "${libraries}")
  set(FIELDPLOT_EXTERNALS "${externals}")
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/fieldplot-config.cmake.in
    ${PROJECT_BINARY_DIR}/package/fieldplot-config.cmake
    INSTALL_DESTINATION ${FIELDPLOT_INSTALL_CMAKEDIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/fieldplot-config-version.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/package/fieldplot-config.cmake
                ${PROJECT_BINARY_DIR}/package/fieldplot-config-version.cmake
          DESTINATION ${FIELDPLOT_INSTALL_CMAKEDIR})

  # The pkg-config files find the prefix from their own place, so that an
  # installation can be moved or made with `cmake --install --prefix`.
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(pc_prefix "${CMAKE_INSTALL_PREFIX}")
    set(pc_libdir "${CMAKE_INSTALL_LIBDIR}")
  else()
    set(pc_prefix "\${pcfiledir}")
    string(REPLACE "/" ";" steps "${FIELDPLOT_INSTALL_PKGCONFIGDIR}")
    foreach(step IN LISTS steps)
      string(APPEND pc_prefix "/..")
    endforeach()
    set(pc_libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  endif()
  if(IS_ABSOLUTE "${FIELDPLOT_INSTALL_INCLUDEDIR}")
    set(pc_includedir "${FIELDPLOT_INSTALL_INCLUDEDIR}")
  else()
    set(pc_includedir "\${prefix}/${FIELDPLOT_INSTALL_INCLUDEDIR}")
  endif()
  foreach(target IN LISTS libraries)
    get_target_property(description ${target} FIELDPLOT_DESCRIPTION)
    set(requires "")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link IN_LIST libraries)
        list(APPEND requires fieldplot-${link})
      endif()
    endforeach()
    get_target_property(external_modules ${target} FIELDPLOT_PC_REQUIRES)
    if(external_modules)
      list(APPEND requires ${external_modules})
    endif()
    # Static archives: what they need is linked by every user, so it is
    # required, not merely private.
    list(JOIN requires ", " requires)
    file(WRITE ${PROJECT_BINARY_DIR}/pkgconfig/fieldplot-${target}.pc
"prefix=${pc_prefix}
libdir=${pc_libdir}
includedir=${pc_includedir}

Name: fieldplot-${target}
Description: ${description}
Version: ${PROJECT_VERSION}
Requires: ${requires}
Cflags: -I\${includedir}
Libs: -L\${libdir} -lfieldplot-${target}
")
    install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/fieldplot-${target}.pc
            DESTINATION ${FIELDPLOT_INSTALL_PKGCONFIGDIR})
  endforeach()
endfunction()
