# The picture and drawing libraries, as imported targets for the libraries that use them:
#   Mekasto::FreeImage  loading, converting and saving pictures (FreeImage has no pkg-config file)
#   Mekasto::FreeImageHeaders  its header alone, for code that binds the library on first use
#   Mekasto::Cairo      off-screen image and PDF surfaces for charts and report pages
# The drawing code asks fontconfig for "DejaVu Sans", which fonts-dejavu-core installs.
find_path(MEKASTO_FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
find_library(MEKASTO_FREEIMAGE_LIBRARY NAMES freeimage REQUIRED)
add_library(Mekasto::FreeImage UNKNOWN IMPORTED)
set_target_properties(Mekasto::FreeImage PROPERTIES
  IMPORTED_LOCATION "${MEKASTO_FREEIMAGE_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${MEKASTO_FREEIMAGE_INCLUDE_DIR}")
add_library(Mekasto::FreeImageHeaders INTERFACE IMPORTED)
set_target_properties(Mekasto::FreeImageHeaders PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${MEKASTO_FREEIMAGE_INCLUDE_DIR}")

find_package(PkgConfig REQUIRED)
pkg_check_modules(MEKASTO_CAIRO REQUIRED IMPORTED_TARGET cairo)
add_library(Mekasto::Cairo ALIAS PkgConfig::MEKASTO_CAIRO)
