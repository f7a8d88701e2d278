# Debian packages (scripts/package): `cpack -G DEB` in a shared build for /usr makes
#   libtolvia-pinyin2     the shared library (component Runtime), named after its soname
#   libtolvia-pinyin-dev  headers, the .so link, the CMake package and the .pc file (Development)
#   hanzi2pinyin          the command line and its manual page (Cli)
#   tolvia-pinyin         the window (Window)
#   python3-tolvia-pinyin the Python module tolvia_pinyin for Debian's python3 (Python)
# Dependencies on system libraries come from dpkg-shlibdeps; the programs and the -dev package
# depend on exactly this version of libtolvia-pinyin2.
if(TOLVIA_DEB_PACKAGES AND NOT BUILD_SHARED_LIBS)
  message(FATAL_ERROR "TOLVIA_DEB_PACKAGES needs BUILD_SHARED_LIBS=ON (the packages ship the shared library)")
endif()

set(TOLVIA_DEB_RUNTIME libtolvia-pinyin${PROJECT_VERSION_MAJOR})
set(TOLVIA_DEB_DEVELOPMENT libtolvia-pinyin-dev)
set(TOLVIA_DEB_CLI hanzi2pinyin)
set(TOLVIA_DEB_WINDOW tolvia-pinyin)
set(TOLVIA_DEB_PYTHON python3-tolvia-pinyin)
set(TOLVIA_DEB_COMPONENTS Runtime Development Cli)
if(TOLVIA_WINDOW)
  list(APPEND TOLVIA_DEB_COMPONENTS Window)
endif()
if(TOLVIA_PYTHON_MODULE)
  list(APPEND TOLVIA_DEB_COMPONENTS Python)
endif()

# Debian wants a copyright file in each package's own doc folder: LICENSE, NOTICE, then each
# text of LICENSES/.
if(TOLVIA_DEB_PACKAGES)
  file(GLOB TOLVIA_DATA_LICENSES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSES/*)
  list(SORT TOLVIA_DATA_LICENSES)
  list(PREPEND TOLVIA_DATA_LICENSES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NOTICE)
  set(TOLVIA_COPYRIGHT "Tolvia 汉字转拼音 ${PROJECT_VERSION}\n\nThe project's own code:\n\n")
  foreach(file IN LISTS TOLVIA_DATA_LICENSES)
    file(READ ${file} text)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${file})
    if(name MATCHES "^LICENSES/")
      string(APPEND TOLVIA_COPYRIGHT "\n==== ${name}\n\n")
    endif()
    string(APPEND TOLVIA_COPYRIGHT "${text}\n")
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/copyright "${TOLVIA_COPYRIGHT}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NOTICE)
  foreach(component IN LISTS TOLVIA_DEB_COMPONENTS)
    string(TOUPPER ${component} upper)
    install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${TOLVIA_DEB_${upper}}
            COMPONENT ${component})
  endforeach()
endif()

set(CPACK_PACKAGE_NAME tolvia-pinyin)
set(CPACK_PACKAGE_VENDOR "the Tolvia developers")
set(CPACK_PACKAGE_CONTACT "the Tolvia developers <packages@tolvia.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chinese text to toneless Hanyu Pinyin in ASCII")
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL ${TOLVIA_DEB_COMPONENTS})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.tolvia.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the library in the build tree; the dependency on it comes from the
# components' own dependencies below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src)
# Programs built against the library later need this version or a newer one of the same soname.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

foreach(component IN LISTS TOLVIA_DEB_COMPONENTS)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${TOLVIA_DEB_${upper}})
  if(NOT component STREQUAL "Runtime")
    set(CPACK_COMPONENT_${upper}_DEPENDS Runtime)
  endif()
endforeach()

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "Chinese text to toneless pinyin: shared library
 Turns Chinese text, GBK or UTF-8, into toneless Hanyu Pinyin in plain ASCII
 (u-umlaut written v), with ASCII letters and digits copied through. Readings
 are compiled in; the library needs no data files.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "Chinese text to toneless pinyin: development files
 Headers under /usr/include/tolvia-pinyin, the CMake package TolviaPinyin
 (target TolviaPinyin::pinyin) and the pkg-config package tolvia-pinyin.")
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION text)
set(CPACK_COMPONENT_CLI_DESCRIPTION "Chinese text to toneless pinyin: command-line filter
 hanzi2pinyin writes the pinyin of each line of its input (UTF-8 or GBK files,
 or standard input) as one line of its output, in constant memory.")
set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION text)
set(CPACK_COMPONENT_WINDOW_DESCRIPTION "Chinese text to toneless pinyin: desktop window
 tolvia-pinyin opens one window: paste Chinese text into the upper box, press
 the button, and the lower box shows its pinyin.")
# Qt's platform plugins (xcb) are only recommended by Qt's libraries, yet the window cannot
# open without them; Chinese text needs a font that has it.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-zenhei | fonts-wqy-microhei")
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_COMPONENT_PYTHON_DESCRIPTION "Chinese text to pinyin: Python 3 module
 tolvia_pinyin converts Chinese text to Hanyu Pinyin read in context: the
 pinyin(), lazy_pinyin() and slug() calls of the common Python pinyin API, and
 convert(), convert_file() and Converter, which give what hanzi2pinyin gives.")
# The module is built for one version of Python: the one of the build (Debian 12: 3.11).
if(TOLVIA_PYTHON_MODULE)
  math(EXPR tolvia_python_next "${TOLVIA_PYTHON_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${TOLVIA_PYTHON_VERSION_MAJOR}.${TOLVIA_PYTHON_VERSION_MINOR}~), python3 (<< ${TOLVIA_PYTHON_VERSION_MAJOR}.${tolvia_python_next})")
endif()

include(CPack)
