# Every third-party dependency is found here once, as an imported target (whose headers are system
# includes). scripts/setup installs all of them from Debian's packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(nlohmann_json 3.10 REQUIRED)
find_package(tsl-ordered-map REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(LibXml2 REQUIRED)
find_package(pugixml REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)

pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(CMARK REQUIRED IMPORTED_TARGET libcmark-gfm)
# Optional: only the media library of the captions core uses it (see Modules/Captions/Core).
pkg_check_modules(FFMPEG IMPORTED_TARGET libavformat libavcodec libswresample libavutil)
# The Debian build of cpp-httplib is a compiled library; its cflags carry the macros it was built with.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

find_library(CMARK_EXTENSIONS_LIBRARY cmark-gfm-extensions REQUIRED)
# cmark-gfm with its extensions (tables, strikethrough, autolinks) as one imported target.
add_library(tessaloom_cmark INTERFACE IMPORTED GLOBAL)
target_link_libraries(tessaloom_cmark INTERFACE PkgConfig::CMARK ${CMARK_EXTENSIONS_LIBRARY})

# Qt: QtCore is allowed in the bottom floor (Platform/); the widget libraries only above it.
if(TESSALOOM_CORE_ONLY)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Core Network)
else()
  find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Svg SvgWidgets DBus Test)
  # QtTest gives its users their source and build folders (for QFINDTESTDATA and QTEST_MAIN, which
  # no test here uses; tests find their data through TESSALOOM_SOURCE_DIR). Absolute, they made every
  # object of a widget test miss the cache in a clone in another folder.
  get_target_property(qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${qt_test_definitions}")
  set(TESSALOOM_HAVE_WEBENGINE OFF)
  if(TESSALOOM_WITH_WEBENGINE)
    find_package(Qt6 6.4 QUIET COMPONENTS WebEngineWidgets)
    if(Qt6WebEngineWidgets_FOUND)
      set(TESSALOOM_HAVE_WEBENGINE ON)
    endif()
  endif()
endif()

# Speech recognition is optional: without whisper.cpp the on-device path reports that it is not available.
# scripts/setup builds it into the checkout's git-ignored .deps/whisper, which is looked at first.
list(PREPEND CMAKE_PREFIX_PATH "${PROJECT_SOURCE_DIR}/.deps/whisper")
find_package(whisper QUIET)

if(TESSALOOM_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TESSALOOM_BUILD_BENCHMARKS AND NOT TESSALOOM_CORE_ONLY)
  find_package(benchmark REQUIRED)
endif()
