# What `cmake --install` puts beside the programs: the library with its headers, its CMake
# package and pkg-config file, the manual page and the licence notices. Components name the
# Debian package each file goes to (cmake/Packaging.cmake).
include(CMakePackageConfigHelpers)

set(TOLVIA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/TolviaPinyin)

install(TARGETS tolvia_pinyin EXPORT TolviaPinyinTargets
        RUNTIME COMPONENT Runtime
        LIBRARY COMPONENT Runtime NAMELINK_COMPONENT Development
        ARCHIVE COMPONENT Development
        PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tolvia-pinyin COMPONENT Development)
install(EXPORT TolviaPinyinTargets NAMESPACE TolviaPinyin:: DESTINATION ${TOLVIA_CMAKE_DIR}
        COMPONENT Development)
configure_package_config_file(cmake/TolviaPinyinConfig.cmake.in TolviaPinyinConfig.cmake
                              INSTALL_DESTINATION ${TOLVIA_CMAKE_DIR})
write_basic_package_version_file(TolviaPinyinConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TolviaPinyinConfig.cmake ${PROJECT_BINARY_DIR}/TolviaPinyinConfigVersion.cmake
        DESTINATION ${TOLVIA_CMAKE_DIR} COMPONENT Development)

# The .pc file finds its folders from where it lies, so that a prefix can be moved (a package
# unpacked elsewhere, a test's temporary prefix).
file(RELATIVE_PATH TOLVIA_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
file(RELATIVE_PATH TOLVIA_PC_TO_INCLUDEDIR ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/tolvia-pinyin.pc.in tolvia-pinyin.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tolvia-pinyin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT Development)

install(FILES docs/hanzi2pinyin.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Cli)

# LICENSE covers the project's own code, NOTICE says which data the tables are made from, and
# LICENSES/ holds that data's licences. The Debian packages carry all of them in each package's
# copyright file instead (cmake/Packaging.cmake).
if(NOT TOLVIA_DEB_PACKAGES)
  install(FILES LICENSE NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Runtime)
  install(DIRECTORY LICENSES DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Runtime)
endif()
