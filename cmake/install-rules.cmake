# What `cmake --install` puts under the prefix: the header, the shared library (with its
# import library on Windows), a CMake package giving vorla_ui::vorla_ui, and vorla_ui.pc.
# The launcher executable and the Python bundle are the product's own layout, not part
# of the C package.
# Two install components, as Debian splits a library: `runtime` is what a program needs
# to run (the versioned library and its SONAME link; on Windows the DLLs), `dev` what a
# program needs to build (the header, the unversioned link, the import library, the CMake
# and pkg-config files). A plain `cmake --install` installs both.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# vorla_install_c_package(LIBDIR RUNTIME DEV [EXCLUDE_FROM_ALL]): the rules of one layout,
# with the library folder LIBDIR (relative to the prefix) and the two components named
# RUNTIME and DEV. The plain layout is GNUInstallDirs' for the configure prefix; the
# Debian packages have one of their own (cmake/debian-package.cmake).
function(vorla_install_c_package libdir runtime dev)
  set(exclude ${ARGN})  # EXCLUDE_FROM_ALL or nothing
  if(IS_ABSOLUTE "${libdir}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    message(FATAL_ERROR "vorla_ui.pc needs the library and include folders relative to the prefix")
  endif()
  set(package_dir ${libdir}/cmake/vorla_ui)
  set(files ${CMAKE_BINARY_DIR}/c-package/${runtime})  # this layout's generated files
  install(TARGETS vorla_ui EXPORT vorla_uiTargets_${runtime}
    LIBRARY DESTINATION ${libdir} COMPONENT ${runtime} NAMELINK_COMPONENT ${dev} ${exclude}
    ARCHIVE DESTINATION ${libdir} COMPONENT ${dev} ${exclude}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${runtime} ${exclude})
  install(FILES ${CMAKE_SOURCE_DIR}/ui/frame/vorla_ui.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    COMPONENT ${dev} ${exclude})
  if(WIN32)
    # Windows has no system SDL2: the DLL loads the one beside it, as in the bundle.
    install(FILES $<TARGET_FILE:SDL2::SDL2> DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${runtime} ${exclude})
  endif()

  # SDL2 is linked privately and the header includes nothing of it, so the package asks a
  # consumer for nothing of SDL: no find_dependency here, no Requires in the .pc file.
  install(EXPORT vorla_uiTargets_${runtime} FILE vorla_uiTargets.cmake NAMESPACE vorla_ui::
    DESTINATION ${package_dir} COMPONENT ${dev} ${exclude})
  configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/vorla_uiConfig.cmake.in
    ${files}/vorla_uiConfig.cmake INSTALL_DESTINATION ${package_dir})
  write_basic_package_version_file(${files}/vorla_uiConfigVersion.cmake COMPATIBILITY SameMajorVersion)
  install(FILES ${files}/vorla_uiConfig.cmake ${files}/vorla_uiConfigVersion.cmake
    DESTINATION ${package_dir} COMPONENT ${dev} ${exclude})

  # The .pc file finds the prefix from its own folder, so one file serves every prefix
  # (`cmake --install --prefix`, the Debian package under /usr).
  file(RELATIVE_PATH VORLA_PC_TO_PREFIX /prefix/${libdir}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" VORLA_PC_TO_PREFIX "${VORLA_PC_TO_PREFIX}")
  set(CMAKE_INSTALL_LIBDIR ${libdir})  # for the .pc template, in this function only
  configure_file(${CMAKE_SOURCE_DIR}/cmake/vorla_ui.pc.in ${files}/vorla_ui.pc @ONLY)
  install(FILES ${files}/vorla_ui.pc DESTINATION ${libdir}/pkgconfig COMPONENT ${dev} ${exclude})
endfunction()

target_include_directories(vorla_ui INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
vorla_install_c_package(${CMAKE_INSTALL_LIBDIR} runtime dev)
